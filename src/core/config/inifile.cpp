#include "config/inifile.h"

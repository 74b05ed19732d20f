#include "config/optionsconfig.h"

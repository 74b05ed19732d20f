#include "engine/scriptconversion.h"

#include "engine/widthconversion.h"

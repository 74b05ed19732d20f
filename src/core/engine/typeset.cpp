#include "engine/typeset.h"

#include "engine/signatures.h"

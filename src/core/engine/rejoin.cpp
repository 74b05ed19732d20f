#include "engine/rejoin.h"

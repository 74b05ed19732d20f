#include "engine/punctuation.h"

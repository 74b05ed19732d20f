#include "engine/quotes.h"

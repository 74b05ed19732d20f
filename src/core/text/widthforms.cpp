#include "text/widthforms.h"

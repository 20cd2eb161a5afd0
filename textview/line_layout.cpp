#include "textview/line_layout.h"

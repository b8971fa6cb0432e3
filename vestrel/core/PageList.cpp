#include "PageList.h"

// A plug-in whose start-up registers no report class.
#include "nrwBaseDllReg.h"

#pragma once
// The whole run-time library in one include, for report units.
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Object.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

#pragma once

// The dialogs that rework the result list, one file each.
#include "ui/tools/DelPosRepeat.h"
#include "ui/tools/RandSelect.h"
#include "ui/tools/ResultAdjust.h"

// The guarded heap is part of the test kit.
#pragma once

#include "testing/guarded_heap.h"

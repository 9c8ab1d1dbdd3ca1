#include "scenes/BuildTable.hpp"

// Stand-in for the engine's behaviour bookkeeping: gives a behaviour an owner and a serial
// so checked references resolve to it, until it is "destroyed".
#pragma once
#include <cstdint>

#include "platform/behaviour.h"

namespace adtest {

void attach(kv::Behaviour& behaviour);   // as if added to a live object
void destroy(kv::Behaviour& behaviour);  // as if its object went with a scene load

}  // namespace adtest

/*
 * Hands the Quit behaviour to the class registry.
 */
#include "flow/register.h"

#include "flow/Quit.h"
#include "platform/registry.h"

void registerFlowClasses() { kv::registerClass<Quit>(); }

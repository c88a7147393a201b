/*
 * Registers UIManager in the class registry under its kClassName.
 */
#include "menu/register.h"

#include "menu/UIManager.h"
#include "platform/registry.h"

// Runs UIManager::describe, which supplies the fields and operations callable by name.
void registerMenuClasses() { kv::registerClass<UIManager>(); }

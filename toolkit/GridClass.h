// Registers TDBGrid and the properties a description may set on it.
#pragma once

class ClassRegistry;
void RegisterGridClass(ClassRegistry& registry);

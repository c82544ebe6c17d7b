#pragma once
// The engine tests' composition root: the implementations that the engine's
// higher folders give to the interfaces of its lower ones, installed as the
// program installs them (app/composition_root.cpp), without the user interface.
void WireEngineForTests();
void UnwireEngineForTests();

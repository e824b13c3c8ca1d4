#pragma once
// Wires every upward hook: each subsystem above the session fills the hook tables of the layers
// below it, in subsystem order. Called once by the program's main() and by the tests' main().

void RegistrarSubsistemas();

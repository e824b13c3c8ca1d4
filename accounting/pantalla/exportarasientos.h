#pragma once
// "Exportar Asientos" of the accounting window.

// The entries picked in the entry list, the header file chosen, both files appended; every
// refusal told before any file is touched.
void ExportarAsientosTexto();

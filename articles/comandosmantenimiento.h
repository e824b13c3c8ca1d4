#pragma once
// Menu actions of the general price updates and of the maintenance tools.

void RegistrarComandosMantenimientoArticulos();

// "Copiar Artículo": every field of a source article onto a new or an existing one, except its
// id and codes; true when written.
bool CopiarArticulo();

#pragma once
// What the operations screens show of the current entity: its skin and its name with the
// branch's.

#include <QString>

class QWidget;

void AplicarSkinEntidad(QWidget *form);
// The entity's RazonSocial + " Suc.: " + the branch's Nombre.
QString LeyendaEntidadSucursal();

#pragma once
// The current entity's skin on a form of the operations screens.

class QWidget;

void AplicarSkinEntidad(QWidget *form);

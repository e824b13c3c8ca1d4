/*
 * Places the current account button of a company dialog and connects it to the account view.
 */
#include "accounts/pantalla/botonverctacte.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/frmdlgbase.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void PonerBotonVerCtaCte(
    TFrmDlgBase *dialogo, QVBoxLayout *raiz, QPushButton *boton, const TREmpresa &empresa)
{
    dialogo->FilaBotones()->insertWidget(0, boton);
    raiz->addLayout(dialogo->FilaBotones());
    // The company is captured by reference: each click reads its present data, so the object must
    // live as long as the dialog can be clicked.
    QObject::connect(boton, &QPushButton::clicked, dialogo,
        [&empresa] { ServiciosExternosEmpresas().MostrarCtaCteEmpresa(empresa); });
}

#pragma once
// Typing into the invoicing grid as the cashier does, shared by the screen tests and the
// first-day test.

#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"

#include <QApplication>
#include <QTest>

namespace pruebas {

// Types into a cell of the line grid and confirms it with Enter.
inline void TeclearCeldaFacturador(TFrmFacturador &frm, const QString &campo, const QString &texto)
{
    frm.DBGrdFact->setFocus();
    frm.DBGrdFact->IrACampo(campo);
    for (const QChar c : texto) {
        QWidget *destino
            = QApplication::focusWidget() ? QApplication::focusWidget() : frm.DBGrdFact;
        QTest::keyClick(destino, char(c.unicode()));
    }
    QWidget *destino = QApplication::focusWidget() ? QApplication::focusWidget() : frm.DBGrdFact;
    QTest::keyClick(destino, Qt::Key_Return);
    // The editor commits once closed, and the line is written after that.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace pruebas

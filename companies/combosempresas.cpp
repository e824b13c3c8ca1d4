/*
 * Creates and fills the look-up combos of the company forms, keeping each row's key as item data
 * so that ElegirEnCombo can find it again.
 */
#include "companies/combosempresas.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QComboBox>

QComboBox *CrearCombo(QWidget *padre, const char *nombre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    return c;
}

void LlenarCombo(QComboBox *cmb, const QStringList &sql, bool filaVacia,
    const std::function<void(platform::Query &)> &parametros)
{
    // Clearing and adding items changes the current index; with the signals blocked until the
    // return, no slot runs on a half-filled list.
    const QSignalBlocker bloqueo(cmb);
    cmb->clear();
    if (filaVacia)
        cmb->addItem(QString(), QVariant());
    if (!DtModConectado())
        return;
    auto q = ConsultaDtMod(sql);
    if (parametros)
        parametros(*q);
    q->open();
    for (q->first(); !q->eof(); q->next())
        cmb->addItem(q->field(1).asString().trimmed(), q->field(0).value());
}

void ElegirEnCombo(QComboBox *cmb, const QVariant &clave)
{
    int i = -1;
    for (int k = 0; k < cmb->count() && i < 0; ++k) {
        const QVariant v = cmb->itemData(k);
        // Keys are compared as trimmed text, so the number 5 matches "5 ". An invalid key matches
        // no row, not even the empty one, and falls back to the first row below.
        if (v.isValid() && clave.isValid() && v.toString().trimmed() == clave.toString().trimmed())
            i = k;
    }
    cmb->setCurrentIndex(i < 0 ? (cmb->count() > 0 ? 0 : -1) : i);
}

void LlenarComboPaises(QComboBox *cmb)
{
    LlenarCombo(cmb,
        { QStringLiteral(
            "SELECT Codigo, Denominacion FROM kztables.afip_paises ORDER BY Denominacion") });
}

void LlenarComboProvincias(QComboBox *cmb)
{
    LlenarCombo(cmb,
        { QStringLiteral(
            "SELECT Id_Provincia, Provincia FROM kztables.Provincias ORDER BY Id_Provincia") });
}

/*
 * Shows a grid of VAT bases and amounts, one row for each rate read from TasasIVA for the current
 * entity, and lets the user correct them. The constructor builds the rows and prefills them from
 * the array it is given. Leaving a base recomputes that row's VAT and the totals. The array stays
 * untouched while the dialog is open: MostrarTasasIVATotales writes the rows back through Aplicar
 * only after an Ok with something typed.
 */
#include "accounts/pantalla/frmtasasivatotales.h"

#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "vouchers/pantalla/editimporte.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Used with both signs as the range of the editors, so negative bases and VAT can be entered.
const TImporte kMaximo { 999999999999LL };

QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto = {})
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

} // namespace

TFrmTasasIVATotales::TFrmTasasIVATotales(QWidget *owner, const TARCompIVA &iva)
    : TFrmDlgBase(owner, QStringLiteral("Totales de IVA"), true)
{
    setObjectName(QStringLiteral("FrmTasasIVATotales"));
    auto *panel = new QWidget(this);
    auto *g = new QGridLayout(panel);
    g->addWidget(new QLabel(QStringLiteral("Bases Imponibles"), panel), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Totales"), panel), 0, 2);
    // Every rate of the entity, whatever its id: the rows are the rate table's.
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_TasaIVA, Descripcion, PorcIVA, Activo "
                                        "FROM TasasIVA WHERE Id_Entidad = :e "
                                        "ORDER BY Id_TasaIVA") },
        QStringLiteral("e"), GetIdEntidad());
    for (; !q->eof(); q->next()) {
        TFila f;
        f.IdTasaIVA = quint8(EnteroCampo(*q, "Id_TasaIVA"));
        f.PorcIVA = ImporteCampo(*q, "PorcIVA");
        const QString n = QString::number(f.IdTasaIVA);
        f.Etiqueta
            = etiqueta(panel, QStringLiteral("LblTasaIVA") + n, TextoCampo(*q, "Descripcion"));
        // An inactive rate keeps its row and only its label is greyed, so amounts already stored
        // under it can still be corrected.
        f.Etiqueta->setEnabled(EnteroCampo(*q, "Activo") != 0);
        f.Base = new TEditImporte(
            panel, qPrintable(QStringLiteral("EditBase") + n), -kMaximo, kMaximo);
        f.IVA
            = new TEditImporte(panel, qPrintable(QStringLiteral("EditIVA") + n), -kMaximo, kMaximo);
        // Id 0 marks a free slot in the array, so it must not fill a row.
        for (const TRCompIVA &r : iva)
            if (r.IdTasaIVA != 0 && r.IdTasaIVA == f.IdTasaIVA) {
                f.Base->FijarValor(r.BaseImp);
                f.IVA->FijarValor(r.ImporteIVA);
            }
        // Layout row 0 holds the headings, so rates start at 1: with three rates they take rows 1
        // to 3 and the totals go to row 4.
        const int fila = int(Filas.size()) + 1;
        g->addWidget(f.Etiqueta, fila, 0);
        g->addWidget(f.Base, fila, 1);
        g->addWidget(f.IVA, fila, 2);
        Filas.push_back(f);
    }
    LblTotalBases = etiqueta(panel, QStringLiteral("LblTotalBases"));
    LblTotalIVA = etiqueta(panel, QStringLiteral("LblTotalIVA"));
    const int fila = int(Filas.size()) + 1;
    g->addWidget(LblTotalBases, fila, 1);
    g->addWidget(LblTotalIVA, fila, 2);
    for (size_t i = 0; i < Filas.size(); ++i) {
        const TFila f = Filas[i];
        for (TEditImporte *e : { f.Base, f.IVA })
            connect(e, &TEditImporte::Tecleado, this, [this] { Modifico = true; });
        // The lambda holds its own copy of the row's pointers and rate, so it does not depend on
        // the vector's storage. For a rate of 21, a base of 200.00 gives 42.00 of VAT.
        connect(f.Base, &TEditImporte::Salida, this, [this, f] {
            f.IVA->FijarValor(
                importes::Redondear2(f.Base->Valor().Porcentaje(f.PorcIVA, importes::ModoCalculo)));
            Totalizar();
        });
    }
    auto *v = new QVBoxLayout(this);
    v->addWidget(panel);
    v->addLayout(FilaBotones());
    Totalizar();
}

void TFrmTasasIVATotales::Totalizar()
{
    TImporte bases, iva;
    for (const TFila &f : Filas) {
        bases += f.Base->Valor();
        iva += f.IVA->Valor();
    }
    LblTotalBases->setText(TEditImporte::TextoAgrupado(bases));
    LblTotalIVA->setText(TEditImporte::TextoAgrupado(iva));
}

void TFrmTasasIVATotales::Aplicar(TARCompIVA &iva) const
{
    for (const TFila &f : Filas) {
        const TImporte base = f.Base->Valor();
        TRCompIVA *slot = nullptr;
        for (TRCompIVA &r : iva)
            if (r.IdTasaIVA == f.IdTasaIVA)
                slot = &r;
        // An existing slot keeps its own PorcIVA; only base and VAT are replaced.
        if (slot) {
            if (base.EsCero())
                *slot = TRCompIVA();
            else {
                slot->BaseImp = base;
                slot->ImporteIVA = f.IVA->Valor();
            }
            continue;
        }
        if (base.EsCero())
            continue;
        // A slot freed by an earlier row can be taken here in the same pass: if rate 4 is zeroed,
        // rate 5 may land in its slot.
        for (TRCompIVA &r : iva)
            if (r.IdTasaIVA == 0) {
                r = TRCompIVA();
                r.IdTasaIVA = f.IdTasaIVA;
                r.PorcIVA = f.PorcIVA;
                r.BaseImp = base;
                r.ImporteIVA = f.IVA->Valor();
                break;
            }
    }
}

int MostrarTasasIVATotales(TARCompIVA &iva)
{
    // The dialog may be gone when Ejecutar returns, so the pointer is tested before its fields are
    // read.
    TDialogoTemporal<TFrmTasasIVATotales> f(PropietarioDialogo(), iva);
    const TModalResult r = f.Ejecutar();
    if (!f.get() || r != QMessageBox::Ok)
        return 2;
    if (f->Modifico)
        f->Aplicar(iva);
    return 1;
}

/*
 * Shows the currencies in a modal grid and gives back the letter of the current row.
 * MostrarDivisas creates the dialog, calls Abrir to load the list and place the cursor, runs it
 * and then reads DivisaActual. The constructor only builds the window, so Abrir has to come before
 * the dialog is run.
 */
#include "treasury/frmdivisasabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QVBoxLayout>

TFrmDivisasABM::TFrmDivisasABM(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Datos de Divisas"), true)
{
    setObjectName(QStringLiteral("FrmDivisasABM"));
    MyQDivisas = CrearConsultaDtMod(this, "MyQDivisas");
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(FilaBotones());
    // A double click accepts the dialog, with the clicked row as the current one.
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });
    resize(420, 300);
}

void TFrmDivisasABM::Abrir(QChar divisa)
{
    MyQDivisas->setSql({ QStringLiteral("SELECT Id_Divisa, Codigo, Nombre, Abreviacion, Valor"),
        QStringLiteral("FROM Divisas"), QStringLiteral("WHERE NOT(Estado = 3)AND NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Codigo") });
    MyQDivisas->open();
    MostrarColumnas(DBGrid, MyQDivisas,
        { { QStringLiteral("Codigo"), QStringLiteral("Codigo") },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
            { QStringLiteral("Abreviacion"), QStringLiteral("Simb") },
            { QStringLiteral("Valor"), QStringLiteral("Valor") } },
        QStringLiteral("Nombre"));
    // A currency in state 3 or 22 is not in the list, so opening with its letter lands on the
    // first row, as with a null letter.
    if (divisa.isNull() || !MyQDivisas->locate(QStringLiteral("Codigo"), QString(divisa)))
        MyQDivisas->first();
    DBGrid->setFocus();
}

QChar TFrmDivisasABM::DivisaActual() const
{
    // Allows the call before Abrir or on an empty list, when there is no row to read.
    if (!MyQDivisas->isActive() || MyQDivisas->isEmpty())
        return {};
    const QString c = MyQDivisas->fieldByName(QStringLiteral("Codigo")).asString().trimmed();
    return c.isEmpty() ? QChar() : c.at(0);
}

TModalResult MostrarDivisas(QChar &divisa)
{
    TDialogoTemporal<TFrmDivisasABM> dlg(PropietarioDialogo());
    dlg->Abrir(divisa);
    const TModalResult r = dlg.Ejecutar();
    // The pointer is tested after the modal loop, and without a dialog the caller's letter stays
    // as it was.
    if (dlg.get()) {
        const QChar actual = dlg->DivisaActual();
        // The modal result is not consulted here, so a caller that must ignore a cancelled choice
        // has to test the returned value itself.
        if (!actual.isNull())
            divisa = actual;
    }
    return r;
}

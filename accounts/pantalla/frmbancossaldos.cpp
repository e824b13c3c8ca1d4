/*
 * Lists the companies of class 'B' with their account balance at a chosen date and opens the
 * statement of the current row. The constructor only builds the controls; the query gets its text
 * in Refrescar, which has to run once before the grid shows anything and runs again on each change
 * of date. The statement button works on the current record of that same query.
 */
#include "accounts/pantalla/frmbancossaldos.h"

#include "articles/pantalla/formsarticulos.h"
#include "companies/dtmodempresas.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmBancosSaldosGenerales::TFrmBancosSaldosGenerales(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Ctas Bancarias Saldos Generales"), false)
{
    setObjectName(QStringLiteral("FrmBancosSaldosGenerales"));
    MyQBancos = CrearConsultaDtMod(this, "MyQBancos");
    auto *raiz = new QVBoxLayout(this);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Saldos Ctas. Bancarias  al   :"), this));
    DtPckFecha = CrearSelectorFecha(this, QStringLiteral("DtPckFecha"));
    // Set before dateChanged is connected, so building the form runs no query;
    // MostrarBancosSaldosGenerales makes the first call to Refrescar.
    DtPckFecha->setDate(QDate::currentDate());
    fila->addWidget(DtPckFecha);
    fila->addStretch(1);
    raiz->addLayout(fila);
    cxGrdBancos = CrearGrillaDatos(this, "cxGrdBancos");
    raiz->addWidget(cxGrdBancos, 1);
    AgregarBotones(FilaBotones(), this,
        { { BtnVerCtaCte, "BtnVerCtaCte", QStringLiteral("&VerCta.Cte") } }, 0);
    raiz->addLayout(FilaBotones());
    connect(BtnVerCtaCte, &QPushButton::clicked, this, &TFrmBancosSaldosGenerales::VerCtaCte);
    connect(DtPckFecha, &QDateEdit::dateChanged, this, &TFrmBancosSaldosGenerales::Refrescar);
    resize(760, 420);
}

void TFrmBancosSaldosGenerales::Refrescar()
{
    // Closed first because the text and parameters are about to be replaced. The NULLIF in the
    // query also blanks a balance whose movements cancel out to 0, not just one without movements.
    // The filter on denied points of sale limits the banks to those the user may see.
    MyQBancos->close();
    // clang-format off
    MyQBancos->setSql({
        QStringLiteral("SELECT E.Id_Empresa, E.Codigo, E.Nombre, IFNULL(D.Abreviacion, '') AS DivisaAbrev,"),
        // No rows before the date: an empty balance.
        QStringLiteral("  NULLIF(SumaSaldoAnteriorCCEmpre(:entidad, E.Id_Empresa, :fecha), 0) AS SaldoAFecha,"),
        QStringLiteral("  E.LimiteCtaCte"),
        QStringLiteral("FROM Empresas AS E LEFT JOIN Divisas AS D ON (D.Codigo = E.Divisa)"),
        QStringLiteral("WHERE (E.Clase = 'B') AND ") + FiltroPtosVtaDenegados(0x21, QStringLiteral("E")),
        QStringLiteral("ORDER BY E.Nombre, E.Codigo") });
    // clang-format on
    MyQBancos->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    // The date goes to a function that sums the balance prior to it, so movements of the chosen
    // day itself are not included.
    FechaParam(MyQBancos->paramByName(QStringLiteral("fecha")), DtPckFecha->date());
    MyQBancos->open();
    // The display format is set after opening, when the fields of the result exist, and again on
    // each refresh because the query was reopened.
    for (const char *c : { "SaldoAFecha", "LimiteCtaCte" })
        MyQBancos->fieldByName(QLatin1String(c)).setDisplayFormat(GetMascaraImporte());
    MostrarColumnas(cxGrdBancos, MyQBancos,
        { { QStringLiteral("Codigo"), QStringLiteral("Código") },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
            { QStringLiteral("DivisaAbrev"), QStringLiteral("Divisa") },
            { QStringLiteral("SaldoAFecha"), QStringLiteral("Saldo a Fecha") },
            { QStringLiteral("LimiteCtaCte"), QStringLiteral("Límite Cta.") } },
        QStringLiteral("Nombre"));
}

void TFrmBancosSaldosGenerales::VerCtaCte()
{
    // Without an open query or without rows there is no current record to read an id from.
    if (!MyQBancos->isActive() || MyQBancos->isEmpty())
        return;
    TREmpresa banco;
    // The row carries just a few columns, so the full company is loaded by its id; if that fails,
    // nothing is shown.
    if (CargarEmpresa(EmpOrdXId, EnteroCampo(*MyQBancos, "Id_Empresa"), banco))
        ServiciosExternosEmpresas().MostrarCtaCteEmpresa(banco);
}

TModalResult MostrarBancosSaldosGenerales()
{
    TDialogoTemporal<TFrmBancosSaldosGenerales> f(PropietarioDialogo());
    f->Refrescar();
    return f.Ejecutar();
}

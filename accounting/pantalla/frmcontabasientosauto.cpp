/*
 * Lets the user mark kinds of general entry in a tree, fill in a tab for a kind and produce one
 * accounting entry from it. The index in kPestanias ties the parts together: it is the tab number,
 * the value stored in the tree node and the TPestaniaAsientoGeneral sent in the request.
 * NodoElegido shows or hides tabs, Pedido turns the controls of a tab into a request, and Generar
 * collects the vouchers, opens the proposed entry in the editor and hands it the function that
 * stores it. Tabs beyond the size of Controles have no controls, so code that indexes that array
 * must check the range first.
 */
#include "accounting/pantalla/frmcontabasientosauto.h"

#include "accounting/pantalla/frmcontabasientos.h"
#include "accounting/pantalla/frmcontabasignaimputaciones.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmfechasdesdehasta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// The order is binding: Pedido casts the position directly to TPestaniaAsientoGeneral, and the
// first four positions match the entries of Controles. The texts hold accented letters, so they
// are read with fromUtf8.
const char *const kPestanias[CantidadPestaniasAsientoGeneral]
    = { "Compras", "Ventas", "Pagos", "Cobros", "Pagos en Cta.Cte.", "Movimientos de Fondos",
          "Activo Fijo", "Pago de IVA DDJJ (Original/Rectificatoria)", "Resumen DDJJ Original",
          "Resumen DDJJ Original Rectificatoria" };

QDateEdit *editFecha(QWidget *padre, const QString &nombre)
{
    auto *e = new QDateEdit(padre);
    e->setObjectName(nombre);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
}

} // namespace

TFrmContabAsientosAuto::TFrmContabAsientosAuto(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Generación de Asientos Contable Automática"), false,
        QStringLiteral("&Salir"))
{
    setObjectName(QStringLiteral("FrmContabAsientosAuto"));
    BtnCancelar->hide();
    auto *raiz = new QVBoxLayout(this);
    auto *cuerpo = new QHBoxLayout;
    Arbol = CrearControl<QTreeWidget>(this, "Arbol");
    Arbol->setHeaderLabel(QStringLiteral("Generar Asientos de.."));
    Arbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree lists every kind but the last.
    for (int i = 0; i < CantidadPestaniasAsientoGeneral - 1; ++i) {
        auto *nodo = new QTreeWidgetItem(Arbol, { QString::fromUtf8(kPestanias[i]) });
        // The node keeps its tab index, so NodoElegido finds the tab without relying on the
        // position of the node in the tree.
        nodo->setData(0, Qt::UserRole, i);
        nodo->setCheckState(0, Qt::Unchecked);
        // A click anywhere on the node toggles the mark (NodoElegido): a click on the box must
        // not toggle it a second time.
        nodo->setFlags(nodo->flags() & ~Qt::ItemIsUserCheckable);
    }
    cuerpo->addWidget(Arbol);

    Pestanias = CrearControl<QTabWidget>(this, "Pestanias");
    const QDate hoy = QDate::currentDate();
    const QDate servidor = FechaAQDate(GetFechaHoraServidor());
    // The proposed period follows the server's date, and the local date stands in when the server
    // gives no valid one.
    const QDate mes = servidor.isValid() ? servidor : hoy;
    const char *const conceptos[] = { "Compras", "Ventas", "Pagos", "Cobros" };
    for (int i = 0; i < CantidadPestaniasAsientoGeneral; ++i) {
        auto *pagina = new QWidget(Pestanias);
        pagina->setObjectName(QStringLiteral("Pestania%1").arg(i));
        // From index 4 on a page holds just a label. The continue must come before Controles[i]
        // and conceptos[i], which both have four elements.
        if (i >= int(Controles.size())) {
            auto *l = new QVBoxLayout(pagina);
            l->addWidget(new QLabel(QStringLiteral("A Desarrollar..."), pagina));
            Pestanias->addTab(pagina, QString::fromUtf8(kPestanias[i]));
            continue;
        }
        TControlesPestania &c = Controles[size_t(i)];
        const QString n = QString::number(i);
        c.EdtDesde = editFecha(pagina, QStringLiteral("EdtDesde") + n);
        c.EdtHasta = editFecha(pagina, QStringLiteral("EdtHasta") + n);
        c.EdtFecha = editFecha(pagina, QStringLiteral("EdtFecha") + n);
        for (QDateEdit *e : { c.EdtDesde, c.EdtHasta, c.EdtFecha })
            e->setDate(hoy);
        // The period covers the whole month: a server date of 14/02/2024 gives 01/02/2024 to
        // 29/02/2024. EdtFecha keeps the local current date set by the loop above.
        c.EdtDesde->setDate(QDate(mes.year(), mes.month(), 1));
        c.EdtHasta->setDate(QDate(mes.year(), mes.month(), mes.daysInMonth()));
        c.BtnPeriodo = CrearBoton(
            pagina, qPrintable(QStringLiteral("BtnPeriodo") + n), QStringLiteral("..."));
        c.CmbMetodo = new QComboBox(pagina);
        c.CmbMetodo->setObjectName(QStringLiteral("CmbMetodo") + n);
        c.CmbMetodo->addItems({ QStringLiteral("Agrupado"), QStringLiteral("Detallado") });
        c.ChkNoProcesados = new QCheckBox(QStringLiteral("No Procesados"), pagina);
        c.ChkNoProcesados->setObjectName(QStringLiteral("ChkNoProcesados") + n);
        c.ChkNoProcesados->setChecked(true);
        c.EdtConcepto = CrearEdit(pagina, qPrintable(QStringLiteral("EdtConcepto") + n), 120);
        c.EdtConcepto->setText(QStringLiteral("Asiento General de ") + QLatin1String(conceptos[i]));
        DisponerFilas(pagina,
            { { "Fecha desde : ", { c.EdtDesde, c.BtnPeriodo } }, { " Hasta : ", c.EdtHasta },
                { "Método de Generación :", c.CmbMetodo }, { "", c.ChkNoProcesados },
                { "Fecha del Asiento :", c.EdtFecha }, { "Concepto :", c.EdtConcepto } });
        Pestanias->addTab(pagina, QString::fromUtf8(kPestanias[i]));
        // The index is captured by value, because i changes with each turn of the loop while the
        // button may be clicked much later.
        connect(c.BtnPeriodo, &QPushButton::clicked, this, [this, i] { PedirPeriodo(i); });
    }
    // The tabs start hidden because no node is marked yet; from here on NodoElegido decides which
    // ones show.
    for (int i = 0; i < CantidadPestaniasAsientoGeneral; ++i)
        Pestanias->setTabVisible(i, false);
    cuerpo->addWidget(Pestanias, 1);
    raiz->addLayout(cuerpo, 1);

    BtnImputaciones
        = CrearBoton(this, "BtnImputaciones", QStringLiteral("Configurar Imputaciones"));
    BtnGenerar = CrearBoton(this, "BtnGenerar", QStringLiteral("Generar Asientos Automaticos"));
    // Both insertions use position 0, so the second one pushes the first to the right:
    // BtnImputaciones ends up before BtnGenerar.
    FilaBotones()->insertWidget(0, BtnGenerar);
    FilaBotones()->insertWidget(0, BtnImputaciones);
    raiz->addLayout(FilaBotones());

    connect(Arbol, &QTreeWidget::itemClicked, this, &TFrmContabAsientosAuto::NodoElegido);
    connect(BtnImputaciones, &QPushButton::clicked, this, [] { MostrarAsignaImputaciones(); });
    connect(BtnGenerar, &QPushButton::clicked, this, [this] { Generar(); });
    resize(820, 460);
}

// Flips the mark by hand, since the nodes are not user-checkable. Marking also activates the tab,
// and that is the tab Generar works on; the other marked tabs are not generated in the same run.
void TFrmContabAsientosAuto::NodoElegido(QTreeWidgetItem *nodo)
{
    if (!nodo)
        return;
    const bool marcado = nodo->checkState(0) != Qt::Checked;
    nodo->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    const int tab = nodo->data(0, Qt::UserRole).toInt();
    Pestanias->setTabVisible(tab, marcado);
    if (marcado)
        Pestanias->setCurrentIndex(tab);
}

// Needs a tab with controls, 0 to 3, which holds because BtnPeriodo exists just on those pages.
// The dates go to the dialog as starting values and are written back on Ok; any other answer
// leaves the controls as they were.
void TFrmContabAsientosAuto::PedirPeriodo(int tab)
{
    TControlesPestania &c = Controles[size_t(tab)];
    TDateTime desde = QDateAFecha(c.EdtDesde->date());
    TDateTime hasta = QDateAFecha(c.EdtHasta->date());
    if (PedirRangoFechas(
            QString::fromUtf8(kPestanias[tab]) + QStringLiteral(" entre Fechas"), desde, hasta)
        != QMessageBox::Ok)
        return;
    c.EdtDesde->setDate(FechaAQDate(desde));
    c.EdtHasta->setDate(FechaAQDate(hasta));
}

// For a tab without controls the request carries its kind and nothing else, the remaining fields
// keeping their defaults.
TPedidoAsientoGeneral TFrmContabAsientosAuto::Pedido(int tab) const
{
    TPedidoAsientoGeneral p;
    p.Pestania = TPestaniaAsientoGeneral(tab);
    if (tab >= int(Controles.size()))
        return p;
    const TControlesPestania &c = Controles[size_t(tab)];
    p.Desde = QDateAFecha(c.EdtDesde->date());
    p.Hasta = QDateAFecha(c.EdtHasta->date());
    // The comparison uses the text of the combo item, so renaming "Agrupado" in the constructor
    // without changing it here would turn every request into a detailed one.
    p.Agrupado = c.CmbMetodo->currentText() == QLatin1String("Agrupado");
    p.NoProcesados = c.ChkNoProcesados->isChecked();
    p.Fecha = QDateAFecha(c.EdtFecha->date());
    p.Concepto = c.EdtConcepto->text();
    return p;
}

// Works in three steps: build the request, gather the vouchers into an entry, and pass that entry
// to the editor. Leaving at any step before the editor gives false.
bool TFrmContabAsientosAuto::Generar()
{
    const int tab = Pestanias->currentIndex();
    // The current index alone is not enough, because it can still point to a page while that page
    // is hidden.
    if (tab < 0 || !Pestanias->isTabVisible(tab))
        return false;
    const TPedidoAsientoGeneral p = Pedido(tab);
    auto asiento = std::make_unique<TAsientoConDetalle>();
    QString ids;
    {
        // The inner block destroys the progress dialog before the editor opens. A range of 0 to 0
        // shows a busy bar without a percentage, and the callback answers false once Cancel was
        // pressed.
        QProgressDialog progreso(QStringLiteral("Reuniendo los comprobantes del período..."),
            QStringLiteral("Cancelar"), 0, 0, this);
        progreso.setObjectName(QStringLiteral("ProgresoAsientoGeneral"));
        progreso.setWindowModality(Qt::WindowModal);
        progreso.setMinimumDuration(500);
        if (!GenerarAsientoGeneral(p, *asiento, ids, [&progreso] {
                progreso.setValue(0);
                return !progreso.wasCanceled();
            }))
            return false;
    }
    // An entry without lines is not offered in the editor.
    if (asiento->Renglones() == 0)
        return false;
    qint64 id = 0;
    const bool noProcesados = p.NoProcesados;
    // Storing is left to the callback, which receives the entry as it comes from the editor
    // together with the ids gathered above and the "No Procesados" choice of the request. Success
    // needs both Ok and a nonzero id.
    return IngresarAsientoPropuesto(*asiento, ids, id,
               [ids, noProcesados](const TAsientoConDetalle &a) {
                   return GrabarAsientoGeneral(a, ids, noProcesados);
               })
        == QMessageBox::Ok
        && id != 0;
}

TModalResult MostrarAsientosAutomaticos()
{
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmContabAsientosAuto> f(PropietarioDialogo());
    return f.Ejecutar();
}

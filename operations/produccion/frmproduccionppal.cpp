#include "operations/produccion/frmproduccionppal.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "operations/produccion/dialogosproduccion.h"
#include "operations/produccion/produccion.h"
#include "operations/skinentidad.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The combo's entries and the state each one lists (0: every state).
struct TEntradaEstado
{
    const char *nombre;
    int estado;
};
constexpr TEntradaEstado kEstados[] = { { "Todos", 0 }, { "Pendiente", 5 }, { "Finalizado", 42 } };

} // namespace

TFrmProduccionPpal::TFrmProduccionPpal(QWidget *padre)
    : QDialog(padre)
    , MyQProduccion(CrearConsultaDtMod(this, "MyQProduccion"))
    , DBGrid(CrearGrillaDatos(this, "DBGrid"))
    , CboEstado(new QComboBox(this))
    , BtnNuevo(new QPushButton(QStringLiteral("&Nuevo"), this))
    , BtnEdita(new QPushButton(QStringLiteral("&Edita"), this))
    , BtnElimina(new QPushButton(QStringLiteral("&Elimina"), this))
    , BtnSalir(new QPushButton(QStringLiteral("Salir"), this))
    , Estado(new QStatusBar(this))
{
    setObjectName(QStringLiteral("FrmProduccionPpal"));
    setWindowTitle(QStringLiteral("Producciones disponibles"));
    CboEstado->setObjectName(QStringLiteral("CboEstado"));
    for (const TEntradaEstado &e : kEstados)
        CboEstado->addItem(QString::fromUtf8(e.nombre), e.estado);
    CboEstado->setCurrentIndex(1);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Estado :"), this));
    arriba->addWidget(CboEstado);
    arriba->addStretch();
    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnNuevo);
    botones->addWidget(BtnEdita);
    botones->addWidget(BtnElimina);
    botones->addStretch();
    botones->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(botones);
    raiz->addWidget(Estado);
    connect(CboEstado, &QComboBox::currentIndexChanged, this, [this] { Abrir(); });
    ConectarClics(this,
        { { BtnNuevo, &TFrmProduccionPpal::Nuevo }, { BtnEdita, &TFrmProduccionPpal::Editar },
            { BtnElimina, &TFrmProduccionPpal::Eliminar }, { BtnSalir, &QDialog::reject } });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmProduccionPpal::Editar);
    connect(MyQProduccion, &platform::Dataset::afterScroll, this, &TFrmProduccionPpal::filaMovida);
    resize(760, 480);
}

void TFrmProduccionPpal::Abrir()
{
    const qint64 actual = IdActual();
    QStringList sql { QStringLiteral("SELECT *,"),
        QStringLiteral("GetNombreEstado(Estado)AS EstadoStr,"),
        QStringLiteral("CASE TipoFinalidad WHEN 1 THEN 'Stock' WHEN 2 THEN 'Pedido' END AS "
                       "Finalidad"),
        QStringLiteral("FROM Produccion"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(99, QString()) };
    const int estado = CboEstado->currentData().toInt();
    if (estado != 0)
        sql << QStringLiteral("AND(Estado = :estado)");
    sql << QStringLiteral("ORDER BY FechaHoraAlta DESC, Id_Produccion DESC;");
    MyQProduccion->close();
    MyQProduccion->clearParams();
    MyQProduccion->setSql(sql);
    if (estado != 0)
        MyQProduccion->paramByName(QStringLiteral("estado")).setAsInteger(estado);
    MyQProduccion->open();
    FormatearCamposReales(MyQProduccion);
    FormatearCamposFecha(QStringLiteral("dd/MM/yy"), MyQProduccion);
    MostrarColumnas(DBGrid, MyQProduccion,
        { { QStringLiteral("FechaHoraAlta"), QStringLiteral("Fecha") },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("EstadoStr"), QStringLiteral("Estado") },
            { QStringLiteral("Finalidad"), QStringLiteral("Finalidad") } },
        QStringLiteral("Descripcion"));
    if (actual == 0 || !MyQProduccion->locate(QStringLiteral("Id_Produccion"), actual))
        MyQProduccion->first();
    filaMovida();
}

void TFrmProduccionPpal::filaMovida()
{
    const int filas = MyQProduccion->isActive() ? MyQProduccion->recordCount() : 0;
    BtnEdita->setEnabled(filas > 0);
    Estado->showMessage(QStringLiteral("Produccion mostrados : ") + QString::number(filas));
}

qint64 TFrmProduccionPpal::IdActual() const
{
    return IdFilaActual(MyQProduccion, QStringLiteral("Id_Produccion"));
}

void TFrmProduccionPpal::Nuevo()
{
    qint64 id = 0;
    DialogosProduccion().EditarProduccion(QStringLiteral("Nuevo Produccion"), id);
    Abrir();
    if (id != 0)
        MyQProduccion->locate(QStringLiteral("Id_Produccion"), id);
}

void TFrmProduccionPpal::Editar()
{
    qint64 id = IdActual();
    if (id == 0)
        return;
    DialogosProduccion().EditarProduccion(QStringLiteral("Editar Produccion"), id);
    Abrir();
}

void TFrmProduccionPpal::Eliminar()
{
    const qint64 id = IdActual();
    if (id == 0)
        return;
    if (!MsjConfirmacionDefectoNo(QStringLiteral("Seguro de eliminar el Produccion ?")))
        return;
    EliminarProduccion(id);
    Abrir();
}

void TFrmProduccionPpal::keyPressEvent(QKeyEvent *ev)
{
    if (!AtenderTecla(ev, { { Qt::Key_F2, [this] { accept(); } } }))
        QDialog::keyPressEvent(ev);
}

int MostrarProducciones()
{
    // One list at a time: a second opening (the menu and the navigation panel both reach it)
    // brings the open one forward instead of stacking another over it.
    static QPointer<TFrmProduccionPpal> abierta;
    if (abierta) {
        abierta->raise();
        abierta->activateWindow();
        return QMessageBox::Cancel;
    }
    TDialogoTemporal<TFrmProduccionPpal> f(PropietarioDialogo());
    abierta = f.get();
    AplicarSkinEntidad(f.get());
    f->Abrir();
    return f.Ejecutar();
}

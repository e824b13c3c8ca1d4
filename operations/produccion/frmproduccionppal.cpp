#include "operations/produccion/frmproduccionppal.h"

#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "operations/produccion/dialogosproduccion.h"
#include "operations/produccion/produccion.h"
#include "operations/skinentidad.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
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
    : TFrmListaOperacion(padre, "MyQProduccion", QStringLiteral("&Nuevo"), QStringLiteral("Salir"),
        false, QStringLiteral("Id_Produccion"), QStringLiteral("Produccion mostrados : "))
    , MyQProduccion(Consulta)
    , CboEstado(new QComboBox(this))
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
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, arriba);
    // The state filter takes the focus after the grid and before the buttons.
    setTabOrder(DBGrid, CboEstado);
    setTabOrder(CboEstado, BtnNuevo);
    connect(CboEstado, &QComboBox::currentIndexChanged, this, [this] { Abrir(); });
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
    MostrarFilas({ { QStringLiteral("FechaHoraAlta"), QStringLiteral("Fecha") },
                     { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
                     { QStringLiteral("EstadoStr"), QStringLiteral("Estado") },
                     { QStringLiteral("Finalidad"), QStringLiteral("Finalidad") } },
        QStringLiteral("Descripcion"), actual);
}

qint64 TFrmProduccionPpal::IdActual() const
{
    return IdFila();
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

#include "operations/abonos/frmabonosmuestra.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "operations/abonos/abonos.h"
#include "operations/abonos/dialogosabonos.h"
#include "operations/skinentidad.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFrmAbonosMuestra::TFrmAbonosMuestra(QWidget *padre)
    : QDialog(padre)
    , MyQAbonos(CrearConsultaDtMod(this, "MyQAbonos"))
    , DBGrid(CrearGrillaDatos(this, "DBGrid"))
    , BtnNuevo(new QPushButton(QStringLiteral("&Nuevo Abono"), this))
    , BtnEdita(new QPushButton(QStringLiteral("&Edita"), this))
    , BtnElimina(new QPushButton(QStringLiteral("&Elimina"), this))
    , BtnSalir(new QPushButton(QStringLiteral("&Salir"), this))
    , Estado(new QStatusBar(this))
{
    setObjectName(QStringLiteral("FrmAbonosMuestra"));
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : { BtnNuevo, BtnEdita, BtnElimina })
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(botones);
    raiz->addWidget(Estado);
    ConectarClics(this,
        { { BtnNuevo, &TFrmAbonosMuestra::Nuevo }, { BtnEdita, &TFrmAbonosMuestra::Editar },
            { BtnElimina, &TFrmAbonosMuestra::Eliminar }, { BtnSalir, &QDialog::accept } });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmAbonosMuestra::Editar);
    connect(MyQAbonos, &platform::Dataset::afterScroll, this, &TFrmAbonosMuestra::filaMovida);
    resize(640, 420);
}

void TFrmAbonosMuestra::Abrir(qint32 idAbono)
{
    MyQAbonos->close();
    MyQAbonos->setSql({ QStringLiteral("SELECT A.Id_Abono, A.Nombre,"),
        QStringLiteral("       A.Frecuencia,"), QStringLiteral("       TipoFacturacion,"),
        QStringLiteral("       GetNombreEstado(A.Estado)AS EstadoSTR"),
        QStringLiteral("FROM Abonos AS A"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(33, QStringLiteral("A")),
        QStringLiteral("ORDER BY Nombre;") });
    MyQAbonos->open();
    MostrarColumnas(DBGrid, MyQAbonos,
        { { QStringLiteral("Nombre"), QStringLiteral("Abono") },
            { QStringLiteral("Frecuencia"), QStringLiteral("Frecuencia") },
            { QStringLiteral("TipoFacturacion"), QStringLiteral("Facturacion") },
            { QStringLiteral("EstadoSTR"), QStringLiteral("Estado") } },
        QStringLiteral("Nombre"));
    if (idAbono == 0 || !MyQAbonos->locate(QStringLiteral("Id_Abono"), idAbono))
        MyQAbonos->first();
    filaMovida();
}

void TFrmAbonosMuestra::filaMovida()
{
    const int filas = MyQAbonos->isActive() ? MyQAbonos->recordCount() : 0;
    BtnEdita->setEnabled(filas > 0);
    Estado->showMessage(QStringLiteral("Abonos mostrados : ") + QString::number(filas));
}

qint32 TFrmAbonosMuestra::IdAbonoActual() const
{
    return qint32(IdFilaActual(MyQAbonos, QStringLiteral("Id_Abono")));
}

void TFrmAbonosMuestra::Nuevo()
{
    qint32 id = 0;
    DialogosAbonos().EditarAbono(QStringLiteral("Alta de Abono"), id);
    Abrir(id);
}

void TFrmAbonosMuestra::Editar()
{
    qint32 id = IdAbonoActual();
    if (id == 0)
        return;
    DialogosAbonos().EditarAbono(
        QStringLiteral("Editar Abono - ") + TextoCampo(*MyQAbonos, "Nombre"), id);
    Abrir(id);
}

void TFrmAbonosMuestra::Eliminar()
{
    const qint32 id = IdAbonoActual();
    if (id == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el Abono ")
            + TextoCampo(*MyQAbonos, "Nombre") + QStringLiteral("?")))
        return;
    EliminarAbono(id);
    Abrir();
}

void TFrmAbonosMuestra::keyPressEvent(QKeyEvent *ev)
{
    if (!AtenderTecla(ev, { { Qt::Key_F2, [this] { accept(); } } }))
        QDialog::keyPressEvent(ev);
}

int MostrarAbonos(const QString &titulo, qint32 &idAbono)
{
    auto *f = new TFrmAbonosMuestra(PropietarioDialogo());
    AplicarSkinEntidad(f);
    f->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Abonos disponibles") : titulo);
    f->Abrir(idAbono);
    const int r = f->exec();
    if (r == QDialog::Accepted)
        idAbono = f->IdAbonoActual();
    delete f;
    return r == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Cancel;
}

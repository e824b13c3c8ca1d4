/*
 * Builds the voucher editor window, fills it for a new draft and runs it as a blocking call.
 * MostrarYEsperar holds the caller in a local event loop, reached through m_bucle, until hiding or
 * closing the window ends it. Both Cerrar and a window close first discard a started draft, except
 * for stock movements.
 */
#include "invoicing/pantalla/frmfacturador.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/parametrossql.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/latidocomprobantetmp.h"
#include "invoicing/reiniciofacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QTimer>

// Tracks the window without owning it, and reads as null once the window is destroyed.
TPantallaPublicada FrmFacturador;

TFrmFacturador::TFrmFacturador(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , TimerFront(new QTimer(this))
{
    setObjectName(QStringLiteral("FrmFacturador"));
    setWindowTitle(QStringLiteral("Editor de Comprobantes"));
    TimerFront->setObjectName(QStringLiteral("TimerFront"));
    // Ticks every 4 seconds, unless the ini flag below keeps the timer from starting.
    TimerFront->setInterval(4000);
    ConstruirPantalla();
    ConectarManejadores();
    AplicarPermisos(this);
    if (!LeerIniFlag(IniSeccion, QStringLiteral("TimerFrontDisabled")))
        TimerFront->start();
}

TFrmFacturador::~TFrmFacturador() = default;

void TFrmFacturador::InicFacturador()
{
    m_edicion->InicFacturador();
}

void TFrmFacturador::MostrarBorradorNuevo()
{
    setWindowTitle(TituloFacturador(Edicion().TipoFacturador));
    CargarListasCabecera();
    PrepararPantallaModo();
    SetStatus(0, TextoAyudaTeclas());
    AplicarGrilla();
    MostrarCabecera();
}

void TFrmFacturador::MostrarYEsperar()
{
    QEventLoop bucle;
    m_bucle = &bucle;
    show();
    // If the window was hidden again during show(), quit() came before exec() and had no effect;
    // entering the loop then would block with nothing left to end it.
    if (isVisible())
        bucle.exec();
    m_bucle = nullptr;
}

TModalResult TFrmFacturador::MostrarModal()
{
    // Preset because closing from the title bar bypasses Cerrar and sets no result.
    m_resultado = QMessageBox::Cancel;
    // Qt applies a modality change only to a hidden window, so it is set before showing.
    setWindowModality(Qt::ApplicationModal);
    MostrarYEsperar();
    setWindowModality(Qt::NonModal);
    return m_resultado;
}

void TFrmFacturador::DescartarComprobanteIniciado()
{
    // A started voucher that is left behind takes its draft rows with it (stock movements keep
    // theirs: their own exit decides).
    if (!Edicion().EsMovIntStk && Edicion().InicializoComp && Edicion().Borrador())
        ReiniciarFacturador(Edicion(), false);
}

void TFrmFacturador::Cerrar(TModalResult resultado)
{
    // Stored before hide(), whose hideEvent releases the caller waiting to read it.
    m_resultado = resultado;
    DescartarComprobanteIniciado();
    hide();
    if (m_bucle)
        m_bucle->quit();
}

void TFrmFacturador::hideEvent(QHideEvent *ev)
{
    QWidget::hideEvent(ev);
    // Spontaneous hides come from the window system, such as minimising, and must not end the
    // wait.
    if (m_bucle && !ev->spontaneous())
        m_bucle->quit();
}

void TFrmFacturador::closeEvent(QCloseEvent *ev)
{
    DescartarComprobanteIniciado();
    QWidget::closeEvent(ev);
    if (m_bucle)
        m_bucle->quit();
}

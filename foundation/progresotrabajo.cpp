#include "foundation/progresotrabajo.h"

#include "foundation/frmdlgbase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

TProgresoTrabajo::~TProgresoTrabajo() = default;

void TProgresoTrabajo::Iniciar(const QString &titulo, int maximo, bool cancelable)
{
    m_cancelado = false;
    m_pendiente = false;
    m_ventana = std::make_unique<QDialog>(PropietarioDialogo());
    m_ventana->setObjectName(QStringLiteral("FrmProgresoTrabajo"));
    m_ventana->setWindowTitle(titulo);
    m_ventana->setWindowModality(Qt::ApplicationModal);
    m_texto = new QLabel(titulo, m_ventana.get());
    m_barra = new QProgressBar(m_ventana.get());
    m_barra->setRange(0, qMax(1, maximo));
    m_barra->setValue(0);
    auto *raiz = new QVBoxLayout(m_ventana.get());
    raiz->addWidget(m_texto);
    raiz->addWidget(m_barra);
    if (cancelable) {
        m_cancelar = new QPushButton(QStringLiteral("Cancelar"), m_ventana.get());
        m_cancelar->setObjectName(QStringLiteral("BtnCancelar"));
        QObject::connect(
            m_cancelar, &QPushButton::clicked, m_ventana.get(), [this] { m_cancelado = true; });
        raiz->addWidget(m_cancelar);
    }
    m_ventana->resize(360, m_ventana->sizeHint().height());
    m_ventana->show();
    m_ventana->repaint();
    m_dibujado.start();
}

void TProgresoTrabajo::Paso(int posicion, const QString &texto)
{
    if (!m_ventana)
        return;
    // A repaint costs more than a short step (an instalment, an invoice): the window is drawn
    // some twenty times a second and at the last step, which is all the eye follows. The caption
    // and the bar change only then too: each change lays out and paints the window again at the
    // next events.
    m_pendiente = true;
    m_posicionPendiente = posicion;
    m_textoPendiente = texto;
    if (posicion >= m_barra->maximum() || !m_dibujado.isValid() || m_dibujado.elapsed() >= 50)
        dibujar();
}

void TProgresoTrabajo::dibujar()
{
    if (std::exchange(m_pendiente, false)) {
        m_texto->setText(m_textoPendiente);
        m_barra->setValue(qMin(m_posicionPendiente, m_barra->maximum()));
    }
    m_ventana->repaint();
    m_dibujado.start();
}

bool TProgresoTrabajo::Cancelado()
{
    if (m_ventana && m_cancelar) {
        // A step that took long shows its caption while the user may cancel.
        if (m_pendiente && m_dibujado.elapsed() >= 50)
            dibujar();
        QCoreApplication::processEvents();
    }
    return m_cancelado;
}

void TProgresoTrabajo::Terminar()
{
    m_ventana.reset();
    m_texto = nullptr;
    m_barra = nullptr;
    m_cancelar = nullptr;
}

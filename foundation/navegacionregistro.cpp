/*
 * Builds the four record buttons in one template over the type of a step and offers it in two
 * forms: signed numbers for forms that move by steps, dataset member functions for those that move
 * a dataset. The key routine turns Page Up and Page Down into the same signed steps, so one
 * callback can serve both buttons and keys.
 */
#include "foundation/navegacionregistro.h"

#include "platform/db/dataset.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

template <typename Paso>
void crear(QWidget *padre, QBoxLayout *fila, TMiembrosNavegacion destino,
    const std::function<void(Paso)> &ir, const Paso (&pasos)[4])
{
    const TBotonesRegistro b = CrearBotonesRegistro(padre, fila);
    // destino is passed by value but holds references, so these assignments set the form's own
    // pointers.
    destino.Primero = b.Primero;
    destino.Anterior = b.Anterior;
    destino.Siguiente = b.Siguiente;
    destino.Ultimo = b.Ultimo;
    QPushButton *const botones[] = { b.Primero, b.Anterior, b.Siguiente, b.Ultimo };
    // botones and pasos must keep the same order, as the index pairs them. Each lambda holds its
    // own copy of ir, so the caller's may be gone by the click.
    for (int i = 0; i < 4; ++i)
        QObject::connect(
            botones[i], &QPushButton::clicked, padre, [ir, paso = pasos[i]] { ir(paso); });
}

} // namespace

void CrearNavegacionPorPasos(QWidget *padre, QBoxLayout *fila, TMiembrosNavegacion destino,
    const std::function<void(int)> &ir, const TAyudasNavegacion &ayudas)
{
    crear<int>(padre, fila, destino, ir, { -2, -1, 1, 2 });
    // Read only after crear has filled destino. The pairs refer to the strings of ayudas without
    // copying them.
    const std::pair<QPushButton *, const QString &> textos[]
        = { { destino.Primero, ayudas.Primero }, { destino.Anterior, ayudas.Anterior },
              { destino.Siguiente, ayudas.Siguiente }, { destino.Ultimo, ayudas.Ultimo } };
    for (const auto &[b, texto] : textos)
        if (!texto.isEmpty())
            b->setToolTip(texto);
}

void CrearNavegacionDataset(QWidget *padre, QBoxLayout *fila, TMiembrosNavegacion destino,
    const std::function<void(void (platform::Dataset::*)())> &mover)
{
    using Mover = void (platform::Dataset::*)();
    crear<Mover>(padre, fila, destino, mover,
        { &platform::Dataset::first, &platform::Dataset::prior, &platform::Dataset::next,
            &platform::Dataset::last });
}

bool TeclaPasoRegistro(const QKeyEvent *ev, const std::function<void(int)> &ir)
{
    if (ev->key() != Qt::Key_PageUp && ev->key() != Qt::Key_PageDown)
        return false;
    ir(ev->key() == Qt::Key_PageUp ? -1 : 1);
    return true;
}

/*
 * Takes over the program's message receiver, sound player and termination handler while the object
 * lives, and puts the previous ones back at the end. Tests queue answers beforehand; responder and
 * elegir then record each request and consume the queues in order, counting in m_sinGuion the
 * questions and choices that found none left.
 */
#include "tests/support/msjguion.h"

MsjGuion::MsjGuion()
{
    m_anterior = FijarReceptorMensajes(this);
    m_reproductorAnterior
        = FijarReproductorSonidos([this](MsjSonido s) { m_sonidos.push_back(s); });
    m_terminacionAnterior = FijarTerminacionPrograma([this](int codigo) {
        ++m_terminaciones;
        if (m_lanzar)
            throw MsjTerminacion { codigo };
    });
}

MsjGuion::~MsjGuion()
{
    FijarReceptorMensajes(m_anterior);
    FijarReproductorSonidos(std::move(m_reproductorAnterior));
    FijarTerminacionPrograma(std::move(m_terminacionAnterior));
}

MsjGuion &MsjGuion::responder(QMessageBox::StandardButton respuesta)
{
    m_guion.emplace_back(respuesta);
    return *this;
}

MsjGuion &MsjGuion::alPreguntar(Respondedor respondedor)
{
    m_respondedor = std::move(respondedor);
    return *this;
}

MsjGuion &MsjGuion::mostrarReal()
{
    // An entry without a value makes responder return nullopt for that question, in its turn among
    // the scripted answers.
    m_guion.emplace_back(std::nullopt);
    return *this;
}

MsjGuion &MsjGuion::elegirArchivo(const QString &ruta)
{
    m_archivos.push_back(ruta);
    return *this;
}

MsjGuion &MsjGuion::elegirOpcion(const QString &opcion)
{
    m_opciones.push_back(opcion);
    return *this;
}

MsjGuion &MsjGuion::noLanzarAlTerminar()
{
    m_lanzar = false;
    return *this;
}

QStringList MsjGuion::textos() const
{
    QStringList lista;
    for (const MsjPedido &p : m_pedidos)
        lista << p.texto;
    return lista;
}

const MsjPedido &MsjGuion::ultimo() const
{
    static const MsjPedido vacio;
    return m_pedidos.empty() ? vacio : m_pedidos.back();
}

void MsjGuion::limpiar()
{
    // The alPreguntar callback and the noLanzarAlTerminar setting are kept; only records, queues
    // and counters start over.
    m_pedidos.clear();
    m_sonidos.clear();
    m_guion.clear();
    m_archivos.clear();
    m_opciones.clear();
    m_siguiente = 0;
    m_sinGuion = 0;
    m_terminaciones = 0;
}

std::optional<QMessageBox::StandardButton> MsjGuion::responder(const MsjPedido &pedido)
{
    m_pedidos.push_back(pedido);
    const bool esPregunta = pedido.tipo == MsjTipo::Confirmacion
        || pedido.tipo == MsjTipo::CuentaRegresiva || pedido.tipo == MsjTipo::ConfirmarOAnular
        || pedido.tipo == MsjTipo::DialogoBotones;
    if (!esPregunta)
        return QMessageBox::Ok; // plain messages need no script
    if (m_respondedor) {
        // An answer from the callback leaves the script where it was, so the next scripted answer
        // still waits for a later question.
        if (auto r = m_respondedor(pedido))
            return r;
    }
    if (m_siguiente < m_guion.size())
        return m_guion[m_siguiente++];
    ++m_sinGuion;
    if (pedido.tipo == MsjTipo::Confirmacion)
        return QMessageBox::No;
    if (pedido.tipo == MsjTipo::DialogoBotones) {
        // The button Esc would press.
        for (auto b : { QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort,
                 QMessageBox::Close, QMessageBox::Ok }) {
            // With Yes and No offered, for example, Cancel does not match and No is returned.
            if (pedido.botones & b)
                return b;
        }
    }
    return QMessageBox::Cancel;
}

std::optional<QString> MsjGuion::elegir(const MsjPedido &pedido)
{
    m_pedidos.push_back(pedido);
    std::deque<QString> &cola = pedido.tipo == MsjTipo::ElegirDeLista ? m_opciones : m_archivos;
    // Only an empty queue counts as unscripted; a queued empty path also answers as cancelled but
    // is not counted.
    if (cola.empty()) {
        ++m_sinGuion;
        return QString();
    }
    QString eleccion = cola.front();
    cola.pop_front();
    return eleccion;
}

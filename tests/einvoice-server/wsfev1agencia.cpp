#include "wsfev1agencia.h"

#include <QDate>

namespace standin {

namespace {

QDomElement hijo(const QDomElement &e, const QString &nombre)
{
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.localName() == nombre)
            return c;
    return {};
}

// A missing element gives an empty string, which the toInt() and toLongLong() of the callers turn
// into 0.
QString texto(const QDomElement &e, const char *nombre)
{
    return hijo(e, QString::fromLatin1(nombre)).text();
}

QList<QDomElement> hijos(const QDomElement &e)
{
    QList<QDomElement> l;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        l << c;
    return l;
}

// Escapes the value but not the name, so the name must be a valid tag already.
QByteArray el(const char *nombre, const QString &valor)
{
    return QByteArray("<") + nombre + ">" + xmlEscape(valor) + "</" + nombre + ">";
}

} // namespace

// The handlers hold this. m_servicio is the last member, so it is built after the books and
// destroyed before them.
Wsfev1Agencia::Wsfev1Agencia(SSL_CTX *tls)
    : m_servicio(wsfev1Shape(), tls)
{
    responderComoAgencia();
    m_servicio.setResponder(QStringLiteral("FECompUltimoAutorizado"),
        [this](const QDomElement &op, bool &) { return ultimoAutorizado(op); });
    m_servicio.setResponder(QStringLiteral("FECompConsultar"),
        [this](const QDomElement &op, bool &) { return consultar(op); });
}

void Wsfev1Agencia::responderComoAgencia()
{
    m_servicio.setResponder(QStringLiteral("FECAESolicitar"),
        [this](const QDomElement &op, bool &drop) { return autorizar(op, drop); });
}

// Moves the counter without booking a voucher. After fijarUltimo(4, 19, 7) the next number
// accepted is 8, but a query of 7 answers error 602 unless that voucher was booked separately.
void Wsfev1Agencia::fijarUltimo(std::int32_t ptoVta, std::int32_t tipo, qint64 nro)
{
    std::lock_guard l(m_mutex);
    m_ultimos[{ ptoVta, tipo }] = nro;
}

qint64 Wsfev1Agencia::ultimo(std::int32_t ptoVta, std::int32_t tipo) const
{
    std::lock_guard l(m_mutex);
    // A pair not seen before gives 0, so its first acceptable number is 1.
    return m_ultimos.value({ ptoVta, tipo });
}

void Wsfev1Agencia::fijarProximoCAE(const QString &cae)
{
    std::lock_guard l(m_mutex);
    m_proximoCAE = cae;
}

void Wsfev1Agencia::rechazarProxima(const QString &observacion)
{
    std::lock_guard l(m_mutex);
    m_rechazo = observacion;
}

void Wsfev1Agencia::perderProxima()
{
    std::lock_guard l(m_mutex);
    m_perder = true;
}

void Wsfev1Agencia::alAutorizar(std::function<void()> f)
{
    std::lock_guard l(m_mutex);
    m_alAutorizar = std::move(f);
}

int Wsfev1Agencia::solicitudes() const
{
    std::lock_guard l(m_mutex);
    return m_solicitudes;
}

std::optional<Wsfev1Agencia::Comprobante> Wsfev1Agencia::comprobante(
    std::int32_t ptoVta, std::int32_t tipo, qint64 nro) const
{
    std::lock_guard l(m_mutex);
    const auto it = m_libro.find({ ptoVta, tipo, nro });
    if (it == m_libro.end())
        return std::nullopt;
    return *it;
}

// The CAE and its due date are stored as the caller filled them; none is generated here.
void Wsfev1Agencia::registrar(Comprobante c)
{
    std::lock_guard l(m_mutex);
    auto &u = m_ultimos[{ c.ptoVta, c.cbteTipo }];
    // The maximum keeps the counter from going back: with the last number at 8, booking 5 leaves
    // 8, and booking 9 makes 10 the next one.
    u = std::max(u, c.nro);
    m_libro.insert({ c.ptoVta, c.cbteTipo, c.nro }, std::move(c));
}

// Works in two steps: it runs the hook first, without the lock, and then judges and books the
// details under the lock.
QByteArray Wsfev1Agencia::autorizar(const QDomElement &op, bool &drop)
{
    std::function<void()> antes;
    {
        // The hook is taken out under the lock but called after releasing it, because it may call
        // registrar() or ultimo(), which lock the same non-recursive mutex. The exchange leaves
        // the member empty, so it runs for one authorisation.
        std::lock_guard l(m_mutex);
        antes = std::exchange(m_alAutorizar, {});
    }
    if (antes)
        antes();
    std::lock_guard l(m_mutex);
    // Counted before any check, so rejected requests and those whose answer is dropped count too.
    ++m_solicitudes;
    const QDomElement req = hijo(op, QStringLiteral("FeCAEReq"));
    const QDomElement cab = hijo(req, QStringLiteral("FeCabReq"));
    const std::int32_t ptoVta = texto(cab, "PtoVta").toInt();
    const std::int32_t tipo = texto(cab, "CbteTipo").toInt();
    QByteArray dets;
    QByteArray resultadoLote = "A";
    for (const QDomElement &d : hijos(hijo(req, QStringLiteral("FeDetReq")))) {
        Comprobante c;
        c.ptoVta = ptoVta;
        c.cbteTipo = tipo;
        c.concepto = texto(d, "Concepto").toInt();
        c.docTipo = texto(d, "DocTipo").toInt();
        c.docNro = texto(d, "DocNro").toLongLong();
        // The number comes from CbteDesde alone; the answer repeats it as CbteHasta, so each
        // detail stands for one voucher.
        c.nro = texto(d, "CbteDesde").toLongLong();
        c.cbteFch = texto(d, "CbteFch");
        // Amounts stay as the text received, so consultar() returns the same digits with no
        // rounding or reformatting.
        c.impTotal = texto(d, "ImpTotal");
        c.impTotConc = texto(d, "ImpTotConc");
        c.impNeto = texto(d, "ImpNeto");
        c.impOpEx = texto(d, "ImpOpEx");
        c.impTrib = texto(d, "ImpTrib");
        c.impIVA = texto(d, "ImpIVA");
        c.fchServDesde = texto(d, "FchServDesde");
        c.fchServHasta = texto(d, "FchServHasta");
        c.fchVtoPago = texto(d, "FchVtoPago");
        c.monId = texto(d, "MonId");
        c.monCotiz = texto(d, "MonCotiz");
        // The position inside each list is its meaning: consultar() reads these back by index, so
        // the order here and there must change together.
        for (const QDomElement &a : hijos(hijo(d, QStringLiteral("Iva"))))
            c.iva << QStringList { texto(a, "Id"), texto(a, "BaseImp"), texto(a, "Importe") };
        for (const QDomElement &t : hijos(hijo(d, QStringLiteral("Tributos"))))
            c.tributos << QStringList { texto(t, "Id"), texto(t, "Desc"), texto(t, "BaseImp"),
                texto(t, "Alic"), texto(t, "Importe") };
        // A reference into the counters, so an approval is seen by the next detail of the same
        // request. With the last number at 7, details 8 and 9 both pass; with 8 and 8 the second
        // is rejected, because 9 is then expected.
        auto &ultimo = m_ultimos[{ ptoVta, tipo }];
        QString obs;
        // An ordered rejection comes before the number check and is spent on one detail. It does
        // not move the counter, so the same number can be sent again.
        if (!m_rechazo.isEmpty())
            obs = std::exchange(m_rechazo, {});
        else if (c.nro != ultimo + 1)
            obs = QStringLiteral("El numero o fecha del comprobante no se corresponde con el "
                                 "proximo a autorizar. Consultar metodo FECompUltimoAutorizado.");
        QByteArray det = "<FECAEDetResponse>" + el("Concepto", QString::number(c.concepto))
            + el("DocTipo", QString::number(c.docTipo)) + el("DocNro", QString::number(c.docNro))
            + el("CbteDesde", QString::number(c.nro)) + el("CbteHasta", QString::number(c.nro))
            + el("CbteFch", c.cbteFch);
        if (obs.isEmpty()) {
            // A code fixed by the test is used up by an approval, not by a rejection. Otherwise
            // the sequence is raised first, so the first generated code is 76000000000001.
            c.cae = m_proximoCAE.isEmpty() ? QString::number(++m_secuencia)
                                           : std::exchange(m_proximoCAE, {});
            // Ten days after the voucher date: 20261214 gives 20261224. A date that does not parse
            // gives an empty due date.
            c.fchVto = QDate::fromString(c.cbteFch, QStringLiteral("yyyyMMdd"))
                           .addDays(10)
                           .toString(QStringLiteral("yyyyMMdd"));
            ultimo = c.nro;
            det += el("Resultado", QStringLiteral("A")) + el("CAE", c.cae)
                + el("CAEFchVto", c.fchVto);
            // Booked once the CAE and due date are filled in, since consultar() returns both from
            // this copy.
            m_libro.insert({ ptoVta, tipo, c.nro }, c);
        } else {
            // One rejected detail marks the whole header R, while the approved details of the
            // request stay booked.
            resultadoLote = "R";
            det += el("Resultado", QStringLiteral("R")) + "<Observaciones><Obs><Code>10016</Code>"
                + el("Msg", obs) + "</Obs></Observaciones>";
        }
        dets += det + "</FECAEDetResponse>";
    }
    // Decided after booking, so the client loses the answer but the voucher exists and can be
    // recovered through FECompUltimoAutorizado and FECompConsultar.
    drop = std::exchange(m_perder, false);
    return "<FeCabResp><Cuit>20111111112</Cuit>" + el("PtoVta", QString::number(ptoVta))
        + el("CbteTipo", QString::number(tipo)) + "<FchProceso>20261214120000</FchProceso>"
        + "<CantReg>1</CantReg><Resultado>" + resultadoLote
        + "</Resultado><Reproceso>N</Reproceso></FeCabResp><FeDetResp>" + dets + "</FeDetResp>";
}

QByteArray Wsfev1Agencia::ultimoAutorizado(const QDomElement &op)
{
    std::lock_guard l(m_mutex);
    const std::int32_t ptoVta = texto(op, "PtoVta").toInt();
    const std::int32_t tipo = texto(op, "CbteTipo").toInt();
    return el("PtoVta", QString::number(ptoVta)) + el("CbteTipo", QString::number(tipo))
        + el("CbteNro", QString::number(m_ultimos.value({ ptoVta, tipo })));
}

QByteArray Wsfev1Agencia::consultar(const QDomElement &op)
{
    std::lock_guard l(m_mutex);
    const QDomElement q = hijo(op, QStringLiteral("FeCompConsReq"));
    const auto it = m_libro.find({ texto(q, "PtoVta").toInt(), texto(q, "CbteTipo").toInt(),
        texto(q, "CbteNro").toLongLong() });
    // Looks in the book and not at the counter, so a number below the last one can still be
    // unknown.
    if (it == m_libro.end())
        return errorsXml({ { 602,
            QStringLiteral("No existen datos en nuestros registros para los parametros "
                           "ingresados.") } });
    const Comprobante &c = *it;
    QByteArray x = "<ResultGet>" + el("Concepto", QString::number(c.concepto))
        + el("DocTipo", QString::number(c.docTipo)) + el("DocNro", QString::number(c.docNro))
        + el("CbteDesde", QString::number(c.nro)) + el("CbteHasta", QString::number(c.nro))
        + el("CbteFch", c.cbteFch) + el("ImpTotal", c.impTotal) + el("ImpTotConc", c.impTotConc)
        + el("ImpNeto", c.impNeto) + el("ImpOpEx", c.impOpEx) + el("ImpTrib", c.impTrib)
        + el("ImpIVA", c.impIVA) + el("FchServDesde", c.fchServDesde)
        + el("FchServHasta", c.fchServHasta) + el("FchVtoPago", c.fchVtoPago) + el("MonId", c.monId)
        + el("MonCotiz", c.monCotiz);
    // An empty list leaves the element out altogether instead of sending it empty; the same holds
    // for Iva.
    if (!c.tributos.isEmpty()) {
        x += "<Tributos>";
        for (const QStringList &t : c.tributos)
            x += "<Tributo>" + el("Id", t[0]) + el("Desc", t[1]) + el("BaseImp", t[2])
                + el("Alic", t[3]) + el("Importe", t[4]) + "</Tributo>";
        x += "</Tributos>";
    }
    if (!c.iva.isEmpty()) {
        x += "<Iva>";
        for (const QStringList &a : c.iva)
            x += "<AlicIva>" + el("Id", a[0]) + el("BaseImp", a[1]) + el("Importe", a[2])
                + "</AlicIva>";
        x += "</Iva>";
    }
    // The result is fixed to A because autorizar() does not put rejected vouchers in the book.
    x += el("Resultado", QStringLiteral("A")) + el("CodAutorizacion", c.cae)
        + el("EmisionTipo", QStringLiteral("CAE")) + el("FchVto", c.fchVto)
        + el("FchProceso", QStringLiteral("20261214120000"))
        + el("PtoVta", QString::number(c.ptoVta)) + el("CbteTipo", QString::number(c.cbteTipo))
        + "</ResultGet>";
    return x;
}

} // namespace standin

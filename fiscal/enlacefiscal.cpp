/*
 * Exchanges commands and answers with a fiscal printer as checksummed frames over a byte
 * transport, here a serial port. A transaction purges old input, advances the sequence byte, has
 * the codec build the frame and the transport write it, then alternates decoding and reading until
 * an answer with the same sequence byte turns up or time runs out. Bytes received but not yet
 * decoded wait in m_pendiente, so a frame may arrive in pieces. Abrir must succeed before a
 * transaction.
 */
#include "fiscal/enlacefiscal.h"

#include "foundation/kzini.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ESC = 0x1B;
constexpr char FS = 0x1C;

bool necesitaEscape(char c)
{
    return c == STX || c == ETX || c == ESC || c == FS;
}

QString hex4(quint16 n)
{
    return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')).toUpper();
}

// Wraps modulo 65536, which keeps the result within the four digits of hex4. With sequence 0x21
// and the single field "A", the bytes 02 21 41 03 add up to 0x67, sent as "0067".
quint16 suma(const QByteArray &bytes, qsizetype hasta)
{
    quint16 s = 0;
    for (qsizetype i = 0; i < hasta; ++i)
        s = quint16(s + quint8(bytes.at(i)));
    return s;
}

// A static local is built on first use, so the resolver can be set or read even while other
// globals are still being initialised.
TResolverPuertoFiscal &resolver()
{
    static TResolverPuertoFiscal r;
    return r;
}

} // namespace

// The sequence byte goes out unescaped, so the caller must keep it clear of the four control
// codes. Fields are sent as Latin-1; characters outside it do not survive.
QByteArray TCodecTramas::Codificar(quint8 secuencia, const QStringList &campos) const
{
    QByteArray trama;
    trama.append(STX);
    trama.append(char(secuencia));
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i > 0)
            trama.append(FS);
        for (char c : campos.at(i).toLatin1()) {
            if (necesitaEscape(c)) {
                trama.append(ESC);
                // FS (0x1C) travels as 1B 3C. No raw ETX is left in the payload, which lets the
                // decoder find the end of the frame with a plain search.
                trama.append(char(c + 0x20));
            } else {
                trama.append(c);
            }
        }
    }
    trama.append(ETX);
    trama.append(hex4(suma(trama, trama.size())).toLatin1());
    return trama;
}

int TCodecTramas::Decodificar(QByteArray &buffer, TTramaFiscal &trama) const
{
    const qsizetype inicio = buffer.indexOf(STX);
    if (inicio < 0) {
        buffer.clear();
        return 0;
    }
    buffer.remove(0, inicio);
    const qsizetype fin = buffer.indexOf(ETX);
    // ETX and its four digits take five bytes: with ETX at index 3, nine bytes must be present.
    // Until then the partial frame stays in the buffer for the next call.
    if (fin < 0 || buffer.size() < fin + 5)
        return 0;
    const QByteArray cuerpo = buffer.left(fin + 1);
    const QByteArray control = buffer.mid(fin + 1, 4);
    // Removed before it is checked, so a damaged frame is not met again by the next call.
    buffer.remove(0, fin + 5);
    bool ok = false;
    const uint esperado = QString::fromLatin1(control).toUInt(&ok, 16);
    // Three bytes are the minimum: STX, sequence and ETX.
    if (!ok || esperado != suma(cuerpo, cuerpo.size()) || cuerpo.size() < 3)
        return -1;
    trama.secuencia = quint8(cuerpo.at(1));
    trama.campos.clear();
    QByteArray campo;
    for (qsizetype i = 2; i < cuerpo.size() - 1; ++i) {
        const char c = cuerpo.at(i);
        if (c == ESC && i + 1 < cuerpo.size() - 1) {
            campo.append(char(cuerpo.at(++i) - 0x20));
        } else if (c == FS) {
            trama.campos << QString::fromLatin1(campo);
            campo.clear();
        } else if (c == STX) {
            // The sequence and some fields may already be filled in here; the frame's contents
            // count only when the result is 1.
            return -1;
        } else {
            campo.append(c);
        }
    }
    // No FS follows the last field, so it is added here; an empty payload yields one empty field.
    trama.campos << QString::fromLatin1(campo);
    return 1;
}

std::unique_ptr<TCodecFiscal> CodecHasar()
{
    return std::make_unique<TCodecTramas>();
}

std::unique_ptr<TCodecFiscal> CodecEpson()
{
    return std::make_unique<TCodecTramas>();
}

// ---- Serial port ------------------------------------------------------------------------------

QString DispositivoPuertoFiscal(int puerto)
{
    if (resolver())
        return resolver()(puerto);
    const QString ini = LeerIniTexto(
        QStringLiteral("ImpresoraFiscal"), QStringLiteral("COM") + QString::number(puerto));
    return ini.isEmpty() ? QStringLiteral("/dev/ttyS") + QString::number(qMax(0, puerto - 1)) : ini;
}

TResolverPuertoFiscal FijarResolverPuertoFiscal(TResolverPuertoFiscal nuevo)
{
    TResolverPuertoFiscal anterior = std::move(resolver());
    resolver() = std::move(nuevo);
    return anterior;
}

TTransporteSerie::TTransporteSerie(int puerto, int baudios)
    : m_puerto(puerto)
    , m_baudios(baudios)
{ }

// Defined here because the header only forward-declares QSerialPort, and unique_ptr needs the
// complete type to delete it.
TTransporteSerie::~TTransporteSerie() = default;

bool TTransporteSerie::Abrir(QString &error)
{
    Cerrar();
    const QString dispositivo = DispositivoPuertoFiscal(m_puerto);
    m_serie = std::make_unique<QSerialPort>(dispositivo);
    m_serie->setBaudRate(m_baudios > 0 ? m_baudios : 9600);
    m_serie->setDataBits(QSerialPort::Data8);
    m_serie->setParity(QSerialPort::NoParity);
    m_serie->setStopBits(QSerialPort::OneStop);
    m_serie->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_serie->open(QIODevice::ReadWrite)) {
        error = QStringLiteral("No se pudo abrir el puerto COM%1 (\"%2\"): %3")
                    .arg(m_puerto)
                    .arg(dispositivo, m_serie->errorString());
        m_serie.reset();
        return false;
    }
    return true;
}

void TTransporteSerie::Cerrar()
{
    if (m_serie)
        m_serie->close();
    m_serie.reset();
}

bool TTransporteSerie::Abierto() const
{
    return m_serie && m_serie->isOpen();
}

void TTransporteSerie::Purgar()
{
    if (!Abierto())
        return;
    m_serie->clear();
    // Picks up, without waiting, bytes that reach the port after the clear.
    while (m_serie->waitForReadyRead(0))
        m_serie->readAll();
    m_serie->readAll();
}

bool TTransporteSerie::Escribir(const QByteArray &bytes, int msEspera)
{
    if (!Abierto())
        return false;
    if (m_serie->write(bytes) != bytes.size())
        return false;
    QDeadlineTimer limite(msEspera);
    while (m_serie->bytesToWrite() > 0) {
        // The limit covers the whole write, not each pass. qMax keeps the wait from going
        // negative, which Qt takes as no limit.
        if (!m_serie->waitForBytesWritten(int(qMax<qint64>(0, limite.remainingTime()))))
            return false;
    }
    return true;
}

bool TTransporteSerie::Leer(QByteArray &destino, int msEspera)
{
    if (!Abierto())
        return false;
    // Bytes already buffered are taken at once; waitForReadyRead would wait for new ones.
    if (m_serie->bytesAvailable() == 0 && !m_serie->waitForReadyRead(msEspera))
        return false;
    destino.append(m_serie->readAll());
    return true;
}

// ---- Link -------------------------------------------------------------------------------------

TEnlaceFiscal::TEnlaceFiscal(
    std::unique_ptr<TTransporteFiscal> transporte, std::shared_ptr<TCodecFiscal> codec)
    : m_transporte(std::move(transporte))
    , m_codec(std::move(codec))
{ }

bool TEnlaceFiscal::Abrir(QString &error)
{
    m_pendiente.clear();
    return m_transporte->Abrir(error);
}

void TEnlaceFiscal::Cerrar()
{
    m_transporte->Cerrar();
    m_pendiente.clear();
}

bool TEnlaceFiscal::Abierto() const
{
    return m_transporte->Abierto();
}

void TEnlaceFiscal::Purgar()
{
    m_transporte->Purgar();
    m_pendiente.clear();
}

bool TEnlaceFiscal::Transaccion(
    const QStringList &campos, int msEspera, QStringList &respuesta, QString &error)
{
    respuesta.clear();
    if (!Abierto()) {
        error = QStringLiteral("El puerto del Controlador Fiscal no está abierto.");
        return false;
    }
    // A late answer to an earlier command must not be taken for this one's.
    Purgar();
    // Cycles through 0x20 to 0x7F (after 0x7F comes 0x20), a range without control codes, as
    // Codificar needs. The first command carries 0x21.
    m_secuencia = quint8(m_secuencia >= 0x7F ? 0x20 : m_secuencia + 1);
    QDeadlineTimer limite(msEspera);
    if (!m_transporte->Escribir(m_codec->Codificar(m_secuencia, campos), msEspera)) {
        error = QStringLiteral("No se pudo enviar el comando al Controlador Fiscal.");
        return false;
    }
    for (;;) {
        TTramaFiscal trama;
        const int r = m_codec->Decodificar(m_pendiente, trama);
        if (r < 0) {
            error = QStringLiteral("El Controlador Fiscal respondió con una trama dañada.");
            return false;
        }
        if (r > 0) {
            // An answer to another command is skipped, and the loop decodes again before reading
            // more.
            if (trama.secuencia != m_secuencia)
                continue;
            respuesta = trama.campos;
            return true;
        }
        const qint64 resta = limite.remainingTime();
        // Each read gets only the time left, so a device that sends byte by byte cannot stretch
        // the wait.
        if (resta <= 0 || !m_transporte->Leer(m_pendiente, int(resta))) {
            error = QStringLiteral("El Controlador Fiscal no responde (tiempo de espera agotado).");
            return false;
        }
    }
}

#pragma once
// The wire under the printer controls: a codec that frames a command (its fields joined by the
// field separator, code 28) and reads an answer (printer status word, fiscal status word in
// hexadecimal, then the answer fields), and a transport that carries the bytes. Each brand has
// its own codec so that a real device's framing can replace ours without touching the controls.
//
// Frame: STX, sequence byte, payload, ETX, checksum as four upper-case hexadecimal digits of the
// byte sum from STX to ETX. Inside the payload STX, ETX, ESC and the field separator travel
// escaped (ESC, then the byte + 0x20), so any text, control codes included, reaches the device.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSerialPort;

constexpr char16_t SeparadorCampos = 28;

// One decoded frame: its sequence byte and its fields (answer: 0 printer status, 1 fiscal status).
struct TTramaFiscal
{
    quint8 secuencia = 0;
    QStringList campos;
};

class TCodecFiscal
{
public:
    virtual ~TCodecFiscal() = default;
    virtual QByteArray Codificar(quint8 secuencia, const QStringList &campos) const = 0;
    // Takes the first whole frame from the front of `buffer` (bytes before STX are dropped).
    // Returns 1 with a frame, 0 when more bytes are needed, -1 for a damaged frame (dropped).
    virtual int Decodificar(QByteArray &buffer, TTramaFiscal &trama) const = 0;
};

// The framing above; both brands use it until a device needs otherwise.
class TCodecTramas : public TCodecFiscal
{
public:
    QByteArray Codificar(quint8 secuencia, const QStringList &campos) const override;
    int Decodificar(QByteArray &buffer, TTramaFiscal &trama) const override;
};

std::unique_ptr<TCodecFiscal> CodecHasar();
std::unique_ptr<TCodecFiscal> CodecEpson();

// The byte channel to the device.
class TTransporteFiscal
{
public:
    virtual ~TTransporteFiscal() = default;
    virtual bool Abrir(QString &error) = 0;
    virtual void Cerrar() = 0;
    virtual bool Abierto() const = 0;
    // Discards whatever the device sent that nobody read.
    virtual void Purgar() = 0;
    virtual bool Escribir(const QByteArray &bytes, int msEspera) = 0;
    // Waits at most msEspera for bytes, blocking (no event processing), and appends them.
    virtual bool Leer(QByteArray &destino, int msEspera) = 0;
};

// A serial port: the device of port n is the ini's "[ImpresoraFiscal] COM<n>" when set, else
// /dev/ttyS<n-1>.
class TTransporteSerie : public TTransporteFiscal
{
public:
    TTransporteSerie(int puerto, int baudios);
    ~TTransporteSerie() override;
    bool Abrir(QString &error) override;
    void Cerrar() override;
    bool Abierto() const override;
    void Purgar() override;
    bool Escribir(const QByteArray &bytes, int msEspera) override;
    bool Leer(QByteArray &destino, int msEspera) override;

private:
    int m_puerto;
    int m_baudios;
    std::unique_ptr<QSerialPort> m_serie;
};

QString DispositivoPuertoFiscal(int puerto);
// Tests point the ports elsewhere; returns the resolver it replaces (empty: the ini rule).
using TResolverPuertoFiscal = std::function<QString(int puerto)>;
TResolverPuertoFiscal FijarResolverPuertoFiscal(TResolverPuertoFiscal resolver);

// One command and its answer over a transport with a codec, within a time limit.
class TEnlaceFiscal
{
public:
    TEnlaceFiscal(
        std::unique_ptr<TTransporteFiscal> transporte, std::shared_ptr<TCodecFiscal> codec);
    bool Abrir(QString &error);
    void Cerrar();
    bool Abierto() const;
    void Purgar();
    // False with `error` set when the device cannot be reached, stays silent past msEspera or
    // answers with a damaged frame; the answer's fields otherwise.
    bool Transaccion(
        const QStringList &campos, int msEspera, QStringList &respuesta, QString &error);

private:
    std::unique_ptr<TTransporteFiscal> m_transporte;
    std::shared_ptr<TCodecFiscal> m_codec;
    quint8 m_secuencia = 0x20;
    QByteArray m_pendiente;
};

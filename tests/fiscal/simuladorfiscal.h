#pragma once
// A fiscal printer at the other end of a pseudo-terminal: it plays one model (Hasar 8, 9, 13,
// 19, 32, 35, Epson 100 or 101) on the framing of the driver's codec, numbers the documents,
// keeps its Z counter and day totals and controller state, answers the A-voucher code, and can
// be told to fail (paper out, fiscal error, silence) or to keep another date.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class TSimuladorFiscal
{
public:
    enum class TFalla { Ninguna, SinPapel, ErrorFiscal, Silencio };

    explicit TSimuladorFiscal(int modelo);
    ~TSimuladorFiscal();
    TSimuladorFiscal(const TSimuladorFiscal &) = delete;
    TSimuladorFiscal &operator=(const TSimuladorFiscal &) = delete;

    // The slave end the driver opens.
    QString Dispositivo() const { return m_dispositivo; }
    bool Listo() const { return m_maestro >= 0; }

    // Fails every command whose code (first field) is `codigo`, or every command when empty.
    void Fallar(TFalla falla, const QString &codigo = QString());
    void DesfasarDias(int dias);
    void FijarNroZ(int nro);
    void FijarCAI(const QString &cai);

    // Every command received, fields in order.
    std::vector<QStringList> Comandos() const;
    // The first field of each, readable ("9", "F", "0x80", "0A01" for two-byte codes).
    QStringList Codigos() const;
    // The commands with that code.
    std::vector<QStringList> ComandosDe(const QString &codigo) const;
    void Olvidar();
    int Estado() const { return m_estado; }

private:
    void bucle();
    QStringList responder(const QStringList &campos);
    QStringList hasar(const QStringList &c, quint16 &fisc);
    QStringList epson100(const QStringList &c, quint16 &fisc);
    QStringList epson101(const QStringList &c, quint16 &fisc);
    QString ahora(const char *formato) const;

    int m_modelo;
    int m_maestro = -1;
    int m_esclavo = -1;
    QString m_dispositivo;
    std::thread m_hilo;
    std::atomic<bool> m_fin { false };
    mutable std::mutex m_mutex;
    std::vector<QStringList> m_comandos;
    TFalla m_falla = TFalla::Ninguna;
    QString m_codigoFalla;
    qint64 m_desfaseSegundos = 0;
    // Printer state.
    std::atomic<int> m_estado { 2 };
    int m_ultBC = 122, m_ultA = 40, m_ultNCBC = 7, m_ultNCA = 3, m_ultRemito = 15;
    int m_nroZ = 12;
    int m_cancelados = 0, m_emitidos = 0, m_dnfh = 0;
    long long m_ventaCent = 0, m_ivaCent = 0;
    QString m_cai = QStringLiteral("74123456789012");
    QString m_numeroAbierto;
    bool m_esA = false;
    QStringList m_encabezado = QStringList(20, QString());
};

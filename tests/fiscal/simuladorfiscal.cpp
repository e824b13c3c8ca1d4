/*
 * Plays the printer's end of a serial line. A thread polls the master side of a pseudo-terminal,
 * decodes frames with the driver's codec, records the fields of each command and writes back the
 * answer from responder(). There a failure set by the test comes first; otherwise the method for
 * the model checks the command against the controller state, where 2 means that nothing is open,
 * and moves the counters. bucle() holds the mutex while it records and answers, so responder() and
 * what it calls must not lock it again.
 */
#include "tests/fiscal/simuladorfiscal.h"

#include "fiscal/enlacefiscal.h"

#include <QDateTime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Status words travel as four upper-case hex digits, padded with zeros: 0x0020 becomes "0020".
QString hex4(quint16 n)
{
    return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')).toUpper();
}

// Gives a command code the form the tests compare with. Two characters starting with a control
// character become hex, so 0x0A 0x01 reads "0A01"; one character from 0x80 up reads "0x80";
// anything else, such as "F" or "60030031", stays as it is.
QString legible(const QString &codigo)
{
    if (codigo.size() == 2 && codigo.at(0).unicode() < 0x20)
        return QStringLiteral("%1%2")
            .arg(codigo.at(0).unicode(), 2, 16, QLatin1Char('0'))
            .arg(codigo.at(1).unicode(), 2, 16, QLatin1Char('0'))
            .toUpper();
    if (codigo.size() == 1 && codigo.at(0).unicode() >= 0x80)
        return QStringLiteral("0x%1").arg(codigo.at(0).unicode(), 0, 16);
    return codigo;
}

// Totals are kept in whole cents so that sums do not drift: "60.50" becomes 6050. Text that is not
// a number counts as 0.
long long centesimos(const QString &texto)
{
    return qRound64(texto.toDouble() * 100);
}

// The way back from centesimos(): 12150 becomes "121.50" and 5 becomes "0.05", the cents padded to
// two digits.
QString importe(long long cent)
{
    return QString::number(cent / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(qAbs(cent % 100), 2, 10, QLatin1Char('0'));
}

} // namespace

// When no pseudo-terminal can be had, m_maestro ends at -1, no thread starts and Listo() is false.
// The thread is started last, in the body, because m_hilo is declared before the state that
// bucle() uses.
TSimuladorFiscal::TSimuladorFiscal(int modelo)
    : m_modelo(modelo)
{
    m_maestro = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_maestro < 0 || grantpt(m_maestro) != 0 || unlockpt(m_maestro) != 0) {
        m_maestro = -1;
        return;
    }
    m_dispositivo = QString::fromLocal8Bit(ptsname(m_maestro));
    // Held open so that the driver closing its end never hangs the line up; raw, no echo.
    m_esclavo = ::open(ptsname(m_maestro), O_RDWR | O_NOCTTY);
    termios t {};
    tcgetattr(m_esclavo, &t);
    // Without raw mode the terminal would hold bytes back until a line end and translate or act on
    // control characters, which would damage binary frames.
    cfmakeraw(&t);
    tcsetattr(m_esclavo, TCSANOW, &t);
    m_hilo = std::thread([this] { bucle(); });
}

TSimuladorFiscal::~TSimuladorFiscal()
{
    // The loop sees the flag after at most one poll time-out. The thread is joined before the
    // descriptors are closed, so it never polls a closed one; joinable() is false when the
    // constructor gave up early.
    m_fin = true;
    if (m_hilo.joinable())
        m_hilo.join();
    if (m_esclavo >= 0)
        ::close(m_esclavo);
    if (m_maestro >= 0)
        ::close(m_maestro);
}

// The failure lasts until the next call, and TFalla::Ninguna ends it. Both values change under one
// lock, so the thread never pairs a new failure with an old code.
void TSimuladorFiscal::Fallar(TFalla falla, const QString &codigo)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_falla = falla;
    m_codigoFalla = codigo;
}

void TSimuladorFiscal::DesfasarDias(int dias)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_desfaseSegundos = qint64(dias) * 86400;
}

void TSimuladorFiscal::FijarNroZ(int nro)
{
    std::lock_guard<std::mutex> l(m_mutex);
    // This is the last Z done, not the next: after 12, the next Z closing reports 13.
    m_nroZ = nro;
}

void TSimuladorFiscal::FijarCAI(const QString &cai)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_cai = cai;
}

// Hands out a copy, so the caller can walk through it while the thread goes on adding commands.
std::vector<QStringList> TSimuladorFiscal::Comandos() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_comandos;
}

// Takes no lock of its own: Comandos() locks, and std::mutex is not recursive, so locking here as
// well would deadlock.
QStringList TSimuladorFiscal::Codigos() const
{
    QStringList r;
    for (const QStringList &c : Comandos())
        r << legible(c.value(0));
    return r;
}

std::vector<QStringList> TSimuladorFiscal::ComandosDe(const QString &codigo) const
{
    std::vector<QStringList> r;
    for (const QStringList &c : Comandos())
        if (legible(c.value(0)) == codigo)
            r.push_back(c);
    return r;
}

// Only the record is emptied; the counters, the open document and a failure that was set all stay.
void TSimuladorFiscal::Olvidar()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_comandos.clear();
}

QString TSimuladorFiscal::ahora(const char *formato) const
{
    return QDateTime::currentDateTime()
        .addSecs(m_desfaseSegundos)
        .toString(QString::fromLatin1(formato));
}

// `pendiente` outlives each read, so a frame that arrives in pieces is completed by later ones. A
// negative result from the codec is neither recorded nor answered, and 0 sends the loop back to
// wait for more bytes.
void TSimuladorFiscal::bucle()
{
    TCodecTramas codec;
    QByteArray pendiente;
    while (!m_fin) {
        pollfd p { m_maestro, POLLIN, 0 };
        if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[512];
        const ssize_t n = ::read(m_maestro, buf, sizeof buf);
        if (n <= 0)
            continue;
        pendiente.append(buf, n);
        TTramaFiscal trama;
        int r;
        while ((r = codec.Decodificar(pendiente, trama)) != 0) {
            if (r < 0)
                continue;
            QStringList respuesta;
            {
                // Recording and answering share one lock, so a test that finds a command in the
                // record also finds its effect on the state already made.
                std::lock_guard<std::mutex> l(m_mutex);
                m_comandos.push_back(trama.campos);
                respuesta = responder(trama.campos);
            }
            // An empty list means silence. The command is in the record all the same, so a test
            // can count what the driver sent without getting an answer.
            if (respuesta.isEmpty())
                continue;
            const QByteArray salida = codec.Codificar(trama.secuencia, respuesta);
            qsizetype escritos = 0;
            // write() may take only part of the frame; the loop goes on from there, and an error
            // drops the rest.
            while (escritos < salida.size()) {
                const ssize_t w = ::write(
                    m_maestro, salida.constData() + escritos, size_t(salida.size() - escritos));
                if (w <= 0)
                    break;
                escritos += w;
            }
        }
    }
}

// Failures are decided before the model's method runs, so a command that fails changes no state
// and uses up no number. Apart from silence, an answer starts with the two status words, printer
// first and fiscal second.
QStringList TSimuladorFiscal::responder(const QStringList &campos)
{
    const bool aplica = m_falla != TFalla::Ninguna
        && (m_codigoFalla.isEmpty() || legible(campos.value(0)) == m_codigoFalla);
    if (aplica && m_falla == TFalla::Silencio)
        return {};
    quint16 imp = 0;
    quint16 fisc = 0;
    if (aplica && m_falla == TFalla::SinPapel)
        return { hex4(0x0002), hex4(0) };
    if (aplica && m_falla == TFalla::ErrorFiscal)
        return { hex4(0), hex4(0x0001) };
    QStringList campos2;
    if (m_modelo == 100)
        campos2 = epson100(campos, fisc);
    else if (m_modelo == 101)
        campos2 = epson101(campos, fisc);
    else
        campos2 = hasar(campos, fisc);
    // `imp` is still 0 here: the models report a refusal only through `fisc`.
    return QStringList { hex4(imp), hex4(fisc) } + campos2;
}

// F opens a voucher (state 3) that C closes; 0x80 opens the other documents (13, 20 or 23) that
// 0x81 closes; X returns to 2 from any state. A command out of turn sets a bit in `fisc` and
// leaves state and counters alone.
QStringList TSimuladorFiscal::hasar(const QStringList &c, quint16 &fisc)
{
    const QString cod = c.value(0);
    const bool nombres = m_modelo == 8 || m_modelo == 13 || m_modelo == 19 || m_modelo == 35;
    const bool abierto = m_estado == 3 || m_estado == 13 || m_estado == 20 || m_estado == 23;
    auto invalido = [&] {
        fisc |= 0x0020;
        return QStringList();
    };
    if (cod == QLatin1String("P"))
        return { QString::number(m_ultBC), QStringLiteral("0000"), QString::number(m_ultA),
            QString::number(m_estado), QString::number(m_ultNCBC), QString::number(m_ultNCA),
            QString::number(m_ultRemito) };
    if (cod == QLatin1String("E"))
        return { QString::number(m_estado) };
    if (cod == QLatin1String("F")) {
        const QString t = c.value(1);
        const QString validos = nombres ? QStringLiteral("01DE") : QStringLiteral("AB23");
        // The length has to be checked too, because contains() alone would accept an empty type,
        // or "01" as a part of "01DE".
        if (m_estado != 2 || t.size() != 1 || !validos.contains(t)) {
            fisc |= 0x0010;
            return {};
        }
        m_esA = t == QLatin1String("0") || t == QLatin1String("D") || t == QLatin1String("A")
            || t == QLatin1String("2");
        // The number is taken on opening, so a voucher cancelled later has used it up: with m_ultA
        // at 40 the next one is "00000041".
        const int nro = m_esA ? ++m_ultA : ++m_ultBC;
        m_numeroAbierto = QStringLiteral("%1").arg(nro, 8, 10, QLatin1Char('0'));
        m_estado = 3;
        return { m_numeroAbierto };
    }
    if (cod == QLatin1String("I") || cod == QLatin1String("R")) {
        if (!abierto)
            return invalido();
        if (cod == QLatin1String("I")) {
            // Field 3 in cents times field 2, cut to whole cents, with field 4 as a percentage on
            // top: "2", "60.50" and "21" add 12100 to the sales and 2541 to the tax.
            const long long monto = centesimos(c.value(3)) * c.value(2).toDouble();
            m_ventaCent += monto;
            m_ivaCent += qRound64(monto * c.value(4).toDouble() / 100.0);
        }
        return {};
    }
    if (cod == QLatin1String("G") || cod == QLatin1String("D") || cod == QLatin1String("Q")
        || cod == QLatin1String("T"))
        return abierto ? QStringList() : invalido();
    if (cod == QLatin1String("K"))
        return m_estado == 2 ? QStringList() : invalido();
    if (cod == QLatin1String("C")) {
        if (m_estado != 3)
            return invalido();
        m_estado = 2;
        ++m_emitidos;
        return { m_numeroAbierto };
    }
    if (cod == QString(QChar(0x80))) {
        if (m_estado != 2)
            return invalido();
        const QString t = c.value(1);
        int nro = 0;
        if (t == QLatin1String("R") || t == QLatin1String("4")) {
            nro = ++m_ultNCA;
            m_estado = 13;
        } else if (t == QLatin1String("S")) {
            nro = ++m_ultNCBC;
            m_estado = 13;
        } else if (t == QLatin1String("r")) {
            nro = ++m_ultRemito;
            m_estado = 20;
        } else {
            // Other types have no counter, so they are answered with "00000000".
            m_estado = 23;
        }
        m_numeroAbierto = QStringLiteral("%1").arg(nro, 8, 10, QLatin1Char('0'));
        return { m_numeroAbierto };
    }
    if (cod == QString(QChar(0x81))) {
        if (m_estado != 13 && m_estado != 20 && m_estado != 23)
            return invalido();
        m_estado = 2;
        ++m_dnfh;
        return { m_numeroAbierto };
    }
    if (cod == QLatin1String("X")) {
        // With nothing open X is accepted as well, but does not count as a cancellation.
        if (m_estado != 2)
            ++m_cancelados;
        m_estado = 2;
        return {};
    }
    if (cod == QLatin1String("V"))
        return { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), m_cai };
    if (cod == QLatin1String("9")) {
        if (m_estado != 2)
            return invalido();
        const bool z = c.value(1) == QLatin1String("Z");
        // Only "Z" moves the counter; any other value reports the current one.
        const int nro = z ? ++m_nroZ : m_nroZ;
        const QStringList r { QString::number(nro), QString::number(m_cancelados),
            QString::number(m_dnfh), QStringLiteral("0"), QString::number(m_emitidos),
            QStringLiteral("0"), QString::number(m_ultBC), QString::number(m_ultA),
            importe(m_ventaCent), importe(m_ivaCent), QStringLiteral("1.50"),
            QStringLiteral("2.25"), QStringLiteral("0.00"), QString::number(m_ultNCBC),
            QString::number(m_ultNCA), QStringLiteral("10.00"), QStringLiteral("1.74"),
            QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
            QString::number(m_ultRemito) };
        // The answer was built above, so it still carries the totals of the day being closed. The
        // document numbers are not reset.
        if (z)
            m_ventaCent = m_ivaCent = m_cancelados = m_emitidos = m_dnfh = 0;
        return r;
    }
    if (cod == QLatin1String("n") || cod == QLatin1String("N") || cod == QLatin1String("f")
        || cod == QLatin1String("O") || cod == QLatin1String("B") || cod == QLatin1String("Y")
        || cod == QLatin1String("W"))
        return {};
    if (cod == QLatin1String("M"))
        return { QString::number(3800), QString::number(m_nroZ) };
    if (cod == QLatin1String("s"))
        return { QStringLiteral("30712345679"), QStringLiteral("Cinco SA"),
            QStringLiteral("HSR0012345"), QStringLiteral("240115"), QStringLiteral("0003"),
            QStringLiteral("901-123456-7"), QStringLiteral("200301"), QStringLiteral("I") };
    if (cod == QLatin1String("h"))
        return { ahora("yyMMdd"), ahora("HHmmss") };
    if (cod == QLatin1String("L")) {
        m_encabezado[c.value(1).toInt() % 20] = c.value(2);
        return {};
    }
    if (cod == QLatin1String("l"))
        return { m_encabezado.value(c.value(1).toInt() % 20) };
    if (cod == QLatin1String("o"))
        return { QStringLiteral("1000.00"), QStringLiteral("5000.00"), QStringLiteral("10.50"),
            QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("1") };
    fisc |= 0x0008;
    return {};
}

// Returns all 17 data fields even for a refusal, so positions stay fixed; r[0] is the first after
// the status words. Unlike hasar(), it takes the number on closing, so a cancelled voucher uses
// none.
QStringList TSimuladorFiscal::epson100(const QStringList &c, quint16 &fisc)
{
    const QString cod = c.value(0);
    QStringList r(17, QString()); // fields 3 to 19
    if (cod == QLatin1String("60030031")) {
        if (m_estado != 2) {
            fisc |= 0x0020;
            return r;
        }
        // Kept until the closing command, which chooses the counter by it.
        m_esA = c.value(3) == QLatin1String("A");
        m_estado = 3;
    } else if (cod == QLatin1String("60030032") || cod == QLatin1String("60030034")) {
        if (m_estado != 3)
            fisc |= 0x0020;
    } else if (cod == QLatin1String("60030036")) {
        if (m_estado != 3)
            fisc |= 0x0020;
        else if (c.value(3) == QLatin1String("C")) {
            m_estado = 2;
            ++m_cancelados;
        }
    } else if (cod == QLatin1String("60030037")) {
        if (m_estado != 3) {
            fisc |= 0x0020;
            return r;
        }
        m_estado = 2;
        r[0] = QStringLiteral("%1").arg(m_esA ? ++m_ultA : ++m_ultBC, 8, 10, QLatin1Char('0'));
    } else if (cod == QLatin1String("6003001A")) {
        r[0] = ahora("yyMMdd");
        r[1] = ahora("HHmmss");
    } else if (cod == QLatin1String("6003001B")) {
        if (c.value(1) == QLatin1String("C")) {
            r[0] = QStringLiteral("30712345679");
            r[1] = QStringLiteral("0004");
            r[2] = QStringLiteral("I");
            r[6] = QStringLiteral("Cinco SA");
        } else {
            r[6] = QStringLiteral("EPS0099");
        }
    } else if (cod == QLatin1String("60030016")) {
        if (c.value(1) == QLatin1String("Z"))
            ++m_nroZ;
        r[0] = QString::number(m_nroZ);
    } else if (cod != QLatin1String("6003001D")) {
        fisc |= 0x0008;
    }
    return r;
}

// The codes arrive as two raw bytes and are compared in their readable form. One counter, m_ultBC,
// numbers what this model closes.
QStringList TSimuladorFiscal::epson101(const QStringList &c, quint16 &fisc)
{
    const QString cod = legible(c.value(0));
    if (cod == QLatin1String("0001") || cod == QLatin1String("0801")
        || cod == QLatin1String("0802"))
        return {};
    if (cod == QLatin1String("0A01")) {
        m_estado = 3;
        return {};
    }
    if (cod == QLatin1String("0A02") || cod == QLatin1String("0A03")) {
        if (m_estado != 3)
            fisc |= 0x0020;
        return {};
    }
    if (cod == QLatin1String("0A06")) {
        if (m_estado != 3) {
            fisc |= 0x0020;
            return {};
        }
        m_estado = 2;
        return { QStringLiteral("%1").arg(++m_ultBC, 8, 10, QLatin1Char('0')) };
    }
    if (cod == QLatin1String("0A07")) {
        m_estado = 2;
        return {};
    }
    fisc |= 0x0008;
    return {};
}

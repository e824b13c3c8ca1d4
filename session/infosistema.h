#pragma once
// What the machine-information form shows: the computer's processor, memory, system, screen and
// network, and the public address read from an IP-echo page.

#include <QString>
#include <QStringList>
#include <functional>

// True when the text is not empty and its first character is a decimal digit.
bool EsDigito(const QString &texto);

// Every decimal digit and full stop of the answer, in their order.
QString ExtraerIPDeRespuesta(const QByteArray &respuesta);

// The IP-echo page: its address and time-out are settings of the main section of the ini file
// ("URLIPPublica", "TimeOutIPPublica" in ms); the defaults are a public echo page and 5,000 ms.
QString DireccionIPPublica();
int TiempoLimiteIPPublica();

// The public address as the echo page reports it. Empty, without any request, when the machine
// is not on line. False, with the reason in *error, when the request failed (refused, time-out,
// an error status); the address is then empty.
bool GetIPPublica(QString &ip, QString *error = nullptr);

// The addresses the host name resolves to, in dotted form. A name that does not resolve leaves
// the list empty.
void GetIPsLocales(QStringList &lista);

// Whether the machine counts as on line: some interface other than loopback is up. Tests replace
// it; an empty function restores the default. Returns the one it replaces.
std::function<bool()> FijarEstadoConexionInternet(std::function<bool()> conectado);
bool ConectadoAInternet();

struct TRInfoSistema
{
    QString TiempoFuncionamiento;
    QString Fabricante;
    QString Modelo;
    QString FrecuenciaMhz;
    QString CacheL2;
    bool Es64Bits = false;
    qint64 RamTotal = 0;
    qint64 RamLibre = 0;
    qint64 VirtualTotal = 0;
    qint64 VirtualLibre = 0;
    QString VersionSO;
    QString ProductIdSO;
    QString ServicePackSO;
    int AnchoPantalla = 0;
    int AltoPantalla = 0;
    int BitsPantalla = 0;
    QString NombreEquipo;
    QString GrupoTrabajo;
    QString IPLocal;
    QString UsuarioActual;
};

// Everything but the public address and the list of local addresses, which the form reads last.
TRInfoSistema LeerInfoSistema();

// "3 días 04:05:06" for a number of seconds.
QString TextoTiempoFuncionamiento(qint64 segundos);

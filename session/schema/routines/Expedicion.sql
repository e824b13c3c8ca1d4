-- Estados de expedición: los activos de ExpedicionEstados en el orden de Secuencia. El estado
-- después del último (y antes del primero) es 0; un estado que no está activo no tiene ni
-- siguiente ni anterior.
DELIMITER $$

DROP FUNCTION IF EXISTS GetPrimerEstadoExpedicion$$
CREATE FUNCTION GetPrimerEstadoExpedicion()
  RETURNS TINYINT UNSIGNED
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT E.Id_EstadoExp FROM ExpedicionEstados AS E WHERE E.Activo
                 ORDER BY E.Secuencia, E.Id_EstadoExp LIMIT 1), 0);
END$$

DROP FUNCTION IF EXISTS GetUltimoEstadoExpedicion$$
CREATE FUNCTION GetUltimoEstadoExpedicion()
  RETURNS TINYINT UNSIGNED
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT E.Id_EstadoExp FROM ExpedicionEstados AS E WHERE E.Activo
                 ORDER BY E.Secuencia DESC, E.Id_EstadoExp DESC LIMIT 1), 0);
END$$

DROP FUNCTION IF EXISTS GetProxEstadoExpedicion$$
CREATE FUNCTION GetProxEstadoExpedicion(IdEstado INT)
  RETURNS TINYINT UNSIGNED
  READS SQL DATA
BEGIN
  DECLARE vSec INT DEFAULT NULL;
  SELECT E.Secuencia INTO vSec FROM ExpedicionEstados AS E
   WHERE E.Id_EstadoExp = IdEstado AND E.Activo;
  IF vSec IS NULL THEN
    RETURN 0;
  END IF;
  RETURN IFNULL((SELECT E.Id_EstadoExp FROM ExpedicionEstados AS E
                 WHERE E.Activo AND (E.Secuencia > vSec
                                     OR (E.Secuencia = vSec AND E.Id_EstadoExp > IdEstado))
                 ORDER BY E.Secuencia, E.Id_EstadoExp LIMIT 1), 0);
END$$

DROP FUNCTION IF EXISTS GetAntEstadoExpedicion$$
CREATE FUNCTION GetAntEstadoExpedicion(IdEstado INT)
  RETURNS TINYINT UNSIGNED
  READS SQL DATA
BEGIN
  DECLARE vSec INT DEFAULT NULL;
  SELECT E.Secuencia INTO vSec FROM ExpedicionEstados AS E
   WHERE E.Id_EstadoExp = IdEstado AND E.Activo;
  IF vSec IS NULL THEN
    RETURN 0;
  END IF;
  RETURN IFNULL((SELECT E.Id_EstadoExp FROM ExpedicionEstados AS E
                 WHERE E.Activo AND (E.Secuencia < vSec
                                     OR (E.Secuencia = vSec AND E.Id_EstadoExp < IdEstado))
                 ORDER BY E.Secuencia DESC, E.Id_EstadoExp DESC LIMIT 1), 0);
END$$

DROP FUNCTION IF EXISTS GetNombreEstadoExpedicion$$
CREATE FUNCTION GetNombreEstadoExpedicion(IdEstado INT)
  RETURNS VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT E.EstadoExp FROM ExpedicionEstados AS E
                 WHERE E.Id_EstadoExp = IdEstado), '');
END$$

DROP FUNCTION IF EXISTS GetUltEstadoExpedicionCompPendiente$$
CREATE FUNCTION GetUltEstadoExpedicionCompPendiente(IdExpComp BIGINT)
  RETURNS TINYINT UNSIGNED
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT H.Id_EstadoExp FROM ExpedicionComprobantesEstadosExp AS H
                 WHERE H.Id_ExpComp = IdExpComp AND H.Estado = 5
                 ORDER BY H.Id_ExpCompEstados DESC LIMIT 1), 0);
END$$

DELIMITER ;

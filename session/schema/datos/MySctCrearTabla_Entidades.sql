-- Entidades legales propias
DROP TABLE IF EXISTS `Entidades`;
CREATE TABLE `Entidades` (
  `Id_Entidad` BIGINT(20) DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `NroCUIT` VARCHAR(20) NOT NULL,
  `CodCondIVA` TINYINT UNSIGNED DEFAULT 2,
  `RazonSocial` VARCHAR(40) DEFAULT NULL,
  `NombreFantasia` VARCHAR(40) DEFAULT NULL,
  `Direccion` VARCHAR(60) DEFAULT NULL,
  `CodPostal` CHAR(10) DEFAULT NULL,
  `Localidad` VARCHAR(40) DEFAULT NULL,
  `CodigoProvincia` TINYINT UNSIGNED DEFAULT NULL,
  `NroIva` VARCHAR(30) DEFAULT NULL,
  `NroIBrut` VARCHAR(30) DEFAULT NULL,
  `NroJubilacion` VARCHAR(30) DEFAULT NULL,
  `NroImpInt` VARCHAR(30) DEFAULT NULL,
  `EmiteFacturaM` BOOLEAN DEFAULT FALSE,
  `FechaInicAct` DATE DEFAULT NULL,
  `Web` VARCHAR(80) DEFAULT NULL,
  `Logo` BLOB(500000),
  `Skin` VARCHAR(100) DEFAULT 'DevExpressDarkStyle',
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  KEY `Inx1` (`Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Disparadores y rutinas de estas tablas
-- Id de una entidad nueva: los dígitos de su CUIT seguidos de tres dígitos al azar. Id_Entidad no
-- es clave única, así que un número ya usado se sortea de nuevo y, si el azar no encuentra uno
-- libre, se toma el primero libre; sin ninguno libre la inserción se rechaza.
DROP TRIGGER IF EXISTS TrgBeforeInsertEntidades;
DELIMITER $$
CREATE TRIGGER TrgBeforeInsertEntidades BEFORE INSERT ON Entidades FOR EACH ROW
BEGIN
  DECLARE vCuit VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci;
  DECLARE vId BIGINT;
  DECLARE vIntentos INT DEFAULT 0;
  DECLARE vSufijo INT DEFAULT 0;
  IF NEW.Id_Entidad IS NULL THEN
    SET vCuit = LEFT(REGEXP_REPLACE(IFNULL(NEW.NroCUIT, ''), '[^0-9]', ''), 15);
    REPEAT
      SET vId = CAST(CONCAT(vCuit, LPAD(FLOOR(RAND() * 1000), 3, '0')) AS SIGNED);
      SET vIntentos = vIntentos + 1;
    UNTIL NOT EXISTS (SELECT 1 FROM Entidades AS E WHERE E.Id_Entidad = vId) OR vIntentos >= 20
    END REPEAT;
    IF EXISTS (SELECT 1 FROM Entidades AS E WHERE E.Id_Entidad = vId) THEN
      SET vId = CAST(CONCAT(vCuit, '000') AS SIGNED);
      WHILE vSufijo < 1000 AND EXISTS (SELECT 1 FROM Entidades AS E WHERE E.Id_Entidad = vId) DO
        SET vSufijo = vSufijo + 1;
        SET vId = CAST(CONCAT(vCuit, LPAD(vSufijo, 3, '0')) AS SIGNED);
      END WHILE;
      IF vSufijo >= 1000 THEN
        SIGNAL SQLSTATE '45000'
          SET MESSAGE_TEXT = 'No hay números libres para una nueva entidad con ese CUIT.';
      END IF;
    END IF;
    SET NEW.Id_Entidad = vId;
  END IF;
END$$
DELIMITER ;

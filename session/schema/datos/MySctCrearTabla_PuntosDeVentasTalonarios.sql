-- Talonarios preimpresos de los puntos de venta
DROP TABLE IF EXISTS `PuntosDeVentas_Talonarios`;
CREATE TABLE `PuntosDeVentas_Talonarios` (
  `Id_PtoVtaTalonario` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_PtoVta` INT DEFAULT NULL,
  `NroPtoVta` VARCHAR(4) DEFAULT NULL,
  `TipoComprobante` TINYINT UNSIGNED DEFAULT NULL,
  `FechaAlta` DATE DEFAULT NULL,
  `FechaEnvio` DATE DEFAULT NULL,
  `FechaRecibido` DATE DEFAULT NULL,
  `NroDesde` INT DEFAULT NULL,
  `NroHasta` INT DEFAULT NULL,
  `Observacion` MEDIUMTEXT,
  `Id_Usuario` SMALLINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_PtoVtaTalonario`),
  KEY `Inx2` (`Id_Entidad`, `Id_PtoVta`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Período activo de fechas de comprobantes, una fila por entidad
DROP TABLE IF EXISTS `ComprobantesPeriodoActivoDatos`;
CREATE TABLE `ComprobantesPeriodoActivoDatos` (
  `Id_CompsPeriodoActDato` TINYINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `MesesAtras` TINYINT UNSIGNED DEFAULT 2,
  `MesesAdelante` TINYINT UNSIGNED DEFAULT 2,
  `Activo` BOOLEAN DEFAULT FALSE,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_CompsPeriodoActDato`),
  KEY `Inx2` (`Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

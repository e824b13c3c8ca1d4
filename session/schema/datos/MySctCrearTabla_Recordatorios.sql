-- Recordatorios
DROP TABLE IF EXISTS `Recordatorios`;
CREATE TABLE `Recordatorios` (
  `Id_Recordatorio` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Recordatorio`),
  KEY `Inx2` (`Id_Entidad`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Marcas de artículos
DROP TABLE IF EXISTS `Articulos_Marcas`;
CREATE TABLE `Articulos_Marcas` (
  `Id_Marca` INT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Marca` VARCHAR(80) DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Marca`),
  KEY `Inx2` (`Id_Entidad`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
